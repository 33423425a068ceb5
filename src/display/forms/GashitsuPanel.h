#pragma once
// The quality panel (GashitsuPnl): quality mode, colour effect and
// sharpness; a click on each label changes its mode.

#include "app/CommandMap.h"
#include "app/ModeLabels.h"
#include "layout/WindowLayout.h"

#include <QWidget>

class QLabel;

class TGashitsuPanel : public QWidget {
    Q_OBJECT
public:
    explicit TGashitsuPanel(QWidget* parent);

    void Place(const WindowLayout::Template& t);
    void ShowModes(const ModeLabelTexts& texts);
    void Clear();

signals:
    void command(CommandId id, Invocation how);

private:
    QLabel *GashitsuModeLbl = nullptr, *KoukaLbl = nullptr, *SharpLbl = nullptr;
};
