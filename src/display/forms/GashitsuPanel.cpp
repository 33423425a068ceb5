/*
 * Shows the quality mode, colour effect and sharpness as three bold labels stacked 28 pixels
 * apart. A left press on any of them emits command with that label's CommandId and a button
 * origin. ShowModes sets the texts and can grey out the effect and sharpness labels.
 */
#include "display/forms/GashitsuPanel.h"

#include "platform/forms/LeftPress.h"
#include "platform/forms/PanelControls.h"

using namespace PanelControls;

TGashitsuPanel::TGashitsuPanel(QWidget* parent) : QWidget(parent)
{
    StylePanel(this, "GashitsuPnl", PanelColour);
    GashitsuModeLbl = Label(this, "GashitsuModeLbl", QString(), {2, 8, 80, 18}, 11, true);
    KoukaLbl = Label(this, "KoukaLbl", QString(), {2, 36, 80, 18}, 12, true);
    SharpLbl = Label(this, "SharpLbl", QString(), {2, 64, 80, 18}, 12, true);
    const Invocation label{CommandOrigin::Button};
    for (auto [control, id] : {std::pair{GashitsuModeLbl, CommandId::GashitsuModeLbl},
                               std::pair{KoukaLbl, CommandId::KoukaLbl}, std::pair{SharpLbl, CommandId::SharpLbl}}) {
        // The quality-mode label still emits on a press but gets no pointing-hand cursor.
        if (control != GashitsuModeLbl) control->setCursor(Qt::PointingHandCursor);
        OnLeftPress(this, control, [this, id, label] { emit command(id, label); });
    }
}

void TGashitsuPanel::Place(const WindowLayout::Template& t)
{
    setVisible(t.qualityShown);
    // Geometry is set only while the panel is shown; a hidden panel keeps its old rectangle.
    if (t.qualityShown) setGeometry(t.qualityPanel);
}

void TGashitsuPanel::ShowModes(const ModeLabelTexts& t)
{
    GashitsuModeLbl->setText(t.quality);
    // Only the effect and sharpness labels are greyed; the quality label keeps its colour.
    const QColor colour = t.dimmed ? QColor(128, 128, 128) : QColor(Qt::white);
    for (QLabel* label : {SharpLbl, KoukaLbl}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    KoukaLbl->setText(t.effect);
    SharpLbl->setText(t.sharpness);
}

void TGashitsuPanel::Clear()
{
    GashitsuModeLbl->clear();
    KoukaLbl->clear();
    SharpLbl->clear();
}
