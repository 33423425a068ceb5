#pragma once
// The edit panel (HenshuPnl): turn, wide, save, zoom, brightness and
// sharpness buttons, the state label and the magnification label.

#include "app/CommandMap.h"
#include "display/Render.h"
#include "layout/WindowLayout.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

class THenshuPanel : public QWidget {
    Q_OBJECT
public:
    explicit THenshuPanel(QWidget* parent);

    void Place(const WindowLayout::Template& t);
    // The labels and zoom buttons after a render (fitted or zoomed).
    void ShowRenderLabels(const RenderResult& labels);
    void EnableAllZoomButtons();
    void SetJoutai(const QString& text);
    void ShowNoPhoto();
    void SetWideChecked(bool checked);
    void ResetHint();

signals:
    void command(CommandId id, Invocation how);

private:
    void BuildControls();
    void ConnectControls();

    QWidget *HenshuLblPnl = nullptr, *HenshuMigiPnl = nullptr, *HenshuShitaPnl = nullptr;
    QLabel *HenshuLbl = nullptr, *JoutaiLbl = nullptr, *RitsuLbl = nullptr, *WideLbl = nullptr;
    QPushButton *TurnLeftBtn = nullptr, *TurnRightBtn = nullptr, *SaveBtn = nullptr,
                *ZoomUpBtn = nullptr, *ZoomDownBtn = nullptr, *ZoomKaijoBtn = nullptr,
                *AkarusaBtn = nullptr, *SharpBtn = nullptr;
    QCheckBox* WideChk = nullptr;
    bool shiftAtPress_ = false;  // the zoom buttons remember Shift as it was when pressed
};
