#pragma once
// The histogram panel (HistgramPnl): the chart of the picture on view and,
// in the 640 layout, the one-letter quality mark in its caption.

#include "app/CommandMap.h"
#include "layout/WindowLayout.h"

#include <QWidget>

class DibView;
class Dib;
class QLabel;

class THistgramPanel : public QWidget {
    Q_OBJECT
public:
    explicit THistgramPanel(QWidget* parent);

    void Place(const WindowLayout::Template& t);
    void ShowChart(const Dib& chart);
    void ClearChart();
    void ShowQualityLetter(const QString& letter, int left);
    void ResetQualityLetter(bool shown);

signals:
    void command(CommandId id, Invocation how);

private:
    QWidget *HistgramLblPnl = nullptr, *HistDaiPnl = nullptr;
    QLabel* GashitsuModeSLbl = nullptr;
    DibView *HistgramImg = nullptr, *HistgramImg2 = nullptr;
};
