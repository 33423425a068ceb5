/*
 * Builds the edit panel and turns its controls into command signals. It has a caption strip with
 * the state and magnification labels, a narrow left column with turn, wide and save, and zoom,
 * brightness and sharpness buttons further right. Place stretches the caption and adds one-pixel
 * black borders on the right and bottom. ShowRenderLabels applies only the parts that a render
 * result carries.
 */
#include "display/forms/HenshuPanel.h"

#include "platform/forms/LeftPress.h"
#include "platform/forms/PanelControls.h"

#include <QCheckBox>
#include <QGuiApplication>

using namespace PanelControls;

THenshuPanel::THenshuPanel(QWidget* parent) : QWidget(parent)
{
    StylePanel(this, "HenshuPnl", PanelColour);
    // Building must come before connecting, because ConnectControls uses the pointers set here.
    BuildControls();
    ConnectControls();
}

void THenshuPanel::BuildControls()
{
    HenshuLblPnl = Panel(this, "HenshuLblPnl", CaptionColour);
    // A starting width; Place stretches the strip to the panel's width.
    HenshuLblPnl->setGeometry(0, 0, 195, 15);
    HenshuLbl = Label(HenshuLblPnl, "HenshuLbl", QStringLiteral("編集"), {4, 0, 56, 15}, 11, true);
    TurnLeftBtn = Button(this, "TurnLeftBtn", QStringLiteral("左回"), {2, 17, 28, 20});
    TurnRightBtn = Button(this, "TurnRightBtn", QStringLiteral("右回"), {31, 17, 28, 20});
    // Made directly, not through the helpers, so it can take no focus.
    WideChk = new QCheckBox(this);
    WideChk->setObjectName(QStringLiteral("WideChk"));
    WideChk->setGeometry(3, 38, 14, 14);
    WideChk->setFocusPolicy(Qt::NoFocus);
    WideLbl = Label(this, "WideLbl", QStringLiteral("ワイド"), {18, 37, 40, 15}, 11);
    SaveBtn = Button(this, "SaveBtn", QStringLiteral("保存"), {2, 53, 57, 14});
    // The wide edit panel's controls; the narrow panel cuts them off.
    ZoomUpBtn = Button(this, "ZoomUpBtn", QStringLiteral("拡大"), {64, 18, 40, 22});
    ZoomDownBtn = Button(this, "ZoomDownBtn", QStringLiteral("縮小"), {105, 18, 40, 22});
    ZoomKaijoBtn = Button(this, "ZoomKaijoBtn", QStringLiteral("解除"), {146, 18, 40, 22});
    AkarusaBtn = Button(this, "AkarusaBtn", QStringLiteral("明るさ"), {64, 44, 50, 22});
    SharpBtn = Button(this, "SharpBtn", QStringLiteral("ｼｬｰﾌﾟ"), {115, 44, 50, 22});
    // The state and magnification labels are children of the caption strip, so they sit on it.
    JoutaiLbl = Label(HenshuLblPnl, "JoutaiLbl", QString(), {64, 0, 96, 15}, 11, true);
    RitsuLbl = Label(HenshuLblPnl, "RitsuLbl", QString(), {160, 0, 34, 15}, 11, true);
    RitsuLbl->setCursor(Qt::PointingHandCursor);
    HenshuMigiPnl = Panel(this, "HenshuMigiPnl", Black);
    HenshuShitaPnl = Panel(this, "HenshuShitaPnl", Black);
}

void THenshuPanel::ConnectControls()
{
    const Invocation button{CommandOrigin::Button};
    auto onClick = [this, button](QAbstractButton* control, CommandId id) {
        // Emits on clicked, that is on release over the control, with a plain button origin.
        connect(control, &QAbstractButton::clicked, this, [this, id, button] { emit command(id, button); });
    };
    onClick(TurnLeftBtn, CommandId::N7);
    onClick(TurnRightBtn, CommandId::N8);
    // Ticking the wide box emits the same N9 command.
    onClick(WideChk, CommandId::N9);
    onClick(ZoomKaijoBtn, CommandId::N13);
    onClick(AkarusaBtn, CommandId::N14);
    onClick(SharpBtn, CommandId::N17);
    onClick(SaveBtn, CommandId::kvo1);
    for (QPushButton* zoomButton : {ZoomUpBtn, ZoomDownBtn}) {
        // Reads Shift at press time; the clicked lambda sends that value, so releasing Shift
        // before the mouse button still counts as a Shift zoom.
        connect(zoomButton, &QPushButton::pressed, this, [this] {
            shiftAtPress_ = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
        });
        const CommandId id = zoomButton == ZoomUpBtn ? CommandId::N10 : CommandId::N12;
        connect(zoomButton, &QPushButton::clicked, this,
                [this, id] { emit command(id, {CommandOrigin::Button, shiftAtPress_}); });
    }
    // A press on either caption label emits the magnification-label command.
    for (QLabel* label : {RitsuLbl, HenshuLbl})
        OnLeftPress(this, label, [this, button] { emit command(CommandId::RitsuLbl, button); });
}

void THenshuPanel::Place(const WindowLayout::Template& t)
{
    const QRect edit = t.editPanel;
    setGeometry(edit);
    HenshuLblPnl->setGeometry(0, 0, edit.width(), 15);
    // One-pixel black strips on the right edge and along the bottom of the panel.
    HenshuMigiPnl->setGeometry(edit.width() - 1, 0, 1, edit.height());
    HenshuShitaPnl->setGeometry(0, edit.height() - 1, edit.width(), 1);
}

void THenshuPanel::ShowRenderLabels(const RenderResult& labels)
{
    if (labels.RitsuLbl) RitsuLbl->setText(*labels.RitsuLbl);
    if (labels.HenshuHint) HenshuLbl->setToolTip(*labels.HenshuHint);
    if (labels.JoutaiLbl) JoutaiLbl->setText(*labels.JoutaiLbl);
    // True enables zoom in and out and disables the reset button; false does the reverse; no value
    // leaves all three as they are.
    if (labels.ZoomButtonsNormal) {
        ZoomUpBtn->setEnabled(*labels.ZoomButtonsNormal);
        ZoomDownBtn->setEnabled(*labels.ZoomButtonsNormal);
        ZoomKaijoBtn->setEnabled(!*labels.ZoomButtonsNormal);
    }
}

void THenshuPanel::EnableAllZoomButtons()
{
    for (QPushButton* button : {ZoomUpBtn, ZoomDownBtn, ZoomKaijoBtn}) button->setEnabled(true);
}

void THenshuPanel::SetJoutai(const QString& text) { JoutaiLbl->setText(text); }

void THenshuPanel::ShowNoPhoto()
{
    JoutaiLbl->setText(QStringLiteral("【写真未表示】"));
    // The magnification shows only a percent sign while no photo is on view.
    RitsuLbl->setText(QStringLiteral("   %"));
}

void THenshuPanel::SetWideChecked(bool checked) { WideChk->setChecked(checked); }

void THenshuPanel::ResetHint()
{
    HenshuLbl->setToolTip(QStringLiteral(
        "写真を表示すると、ここに表示倍率（原寸大サイズに対する倍率）がヒント表示されます。"));
}
