/*
 * Shows the histogram panel: a caption with a quality letter, and a black 136×70 box holding a
 * 128×50 chart and a 128×12 strip below it, both first filled black. A left press on the box or on
 * either image emits the histogram-click command. ShowChart replaces the chart picture, and
 * ClearChart fills it black again.
 */
#include "display/forms/HistgramPanel.h"

#include "display/Histogram.h"
#include "platform/forms/DibView.h"
#include "platform/forms/LeftPress.h"
#include "platform/forms/PanelControls.h"

using namespace PanelControls;

THistgramPanel::THistgramPanel(QWidget* parent) : QWidget(parent)
{
    StylePanel(this, "HistgramPnl", PanelColour);
    HistgramLblPnl = Panel(this, "HistgramLblPnl", CaptionColour);
    Label(HistgramLblPnl, "HistgramLbl", QStringLiteral("ヒストグラム"), {4, 0, 100, 16}, 12, true);
    GashitsuModeSLbl = Label(HistgramLblPnl, "GashitsuModeSLbl", QString(), {129, 0, 12, 16}, 12, true);
    HistDaiPnl = Panel(this, "HistDaiPnl", Black);
    HistgramImg = Image(HistDaiPnl, "HistgramImg", {4, 4, 128, 50});
    HistgramImg->Picture().Fill(0, 0, 0);
    HistgramImg2 = Image(HistDaiPnl, "HistgramImg2", {4, 54, 128, 12});
    HistgramImg2->Picture().Fill(0, 0, 0);
    for (QWidget* chart : {HistDaiPnl, static_cast<QWidget*>(HistgramImg), static_cast<QWidget*>(HistgramImg2)})
        OnLeftPress(this, chart, [this] { emit command(CommandId::HistgramClick, {CommandOrigin::Button}); });
}

void THistgramPanel::Place(const WindowLayout::Template& t)
{
    const QRect histogram = t.histogramPanel;
    setGeometry(histogram);
    HistgramLblPnl->setGeometry(2, 2, histogram.width() - 4, 16);
    // Centres the box across the panel: a 140-wide panel puts it at x 2.
    HistDaiPnl->setGeometry((histogram.width() - 136) / 2, 20, 136, 70);
}

void THistgramPanel::ShowChart(const Dib& chart)
{
    // A chart drawn in a scaled screen's dots is shown dot for dot.
    HistgramImg->Picture() = chart;
    // The ratio is the chart's width in dots over HistogramWidth; a chart twice that width gives
    // 2, so each dot maps to one screen dot.
    HistgramImg->SetPictureRatio(double(chart.Width()) / HistogramWidth);
    HistgramImg->update();
}

void THistgramPanel::ClearChart()
{
    HistgramImg->Picture().Fill(0, 0, 0);
    HistgramImg->update();
}

void THistgramPanel::ShowQualityLetter(const QString& letter, int left)
{
    GashitsuModeSLbl->setText(letter);
    // The caller decides where the letter goes in the caption.
    GashitsuModeSLbl->move(left, GashitsuModeSLbl->y());
}

void THistgramPanel::ResetQualityLetter(bool shown)
{
    GashitsuModeSLbl->clear();
    // Hides or shows the letter label after emptying it.
    GashitsuModeSLbl->setVisible(shown);
}
