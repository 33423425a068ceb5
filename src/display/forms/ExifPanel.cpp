/*
 * Builds the photo-information panel's labels on fixed rows and keeps them fitted as their texts
 * and the panel's width change. Place takes the panel's rectangle from the layout template and
 * pins the date, time and file size to the right edge. Each Show and Empty method sets its texts
 * and then calls FitRows. FitRows first fits the extension, size and time row, then narrows the
 * camera label so it stops before the file-size text.
 */
#include "display/forms/ExifPanel.h"

#include "display/PhotoInfo.h"
#include "kvo/KvoNames.h"
#include "platform/NativeNames.h"
#include "platform/forms/PanelControls.h"

#include <algorithm>

using namespace PanelControls;

TExifPanel::TExifPanel(QWidget* parent) : QWidget(parent)
{
    StylePanel(this, "ExifPnl", PanelColour);
    ExifLblPnl = Panel(this, "ExifLblPnl", CaptionColour);
    Label(ExifLblPnl, "ExifLbl", QStringLiteral("写真の情報"), {4, 0, 120, 16}, 12, true);
    // Rows are 16 pixels apart, starting at 19 just under the caption strip: row 0 is at y 19 and
    // row 5 at y 99.
    auto row = [](int k) { return 19 + k * 16; };
    FileNameLbl = Label(this, "FileNameLbl", QString(), {3, row(0), 140, 15});
    // The x of 0 is only a starting value; Place moves the date to 59 pixels from the right edge,
    // and the time and file size the same way.
    HidukeLbl = Label(this, "HidukeLbl", QString(), {0, row(0), 56, 15});
    ExtNameLbl = Label(this, "ExtNameLbl", QString(), {3, row(1), 70, 15});
    SizeLbl = Label(this, "SizeLbl", QString(), {74, row(1), 80, 15});
    TimeLbl = Label(this, "TimeLbl", QString(), {0, row(1), 50, 15});
    CameraLbl = Label(this, "CameraLbl", QString(), {3, row(2), 130, 15});
    FileSizeLbl = Label(this, "FileSizeLbl", QString(), {0, row(2), 64, 15});
    // Right-aligned, so its text ends at the label's right edge; FitRows works out where the text
    // starts from that edge.
    FileSizeLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakerLbl = Label(this, "MakerLbl", QString(), {3, row(3), 200, 15});
    SatsueiLbl = Label(this, "SatsueiLbl", QString(), {3, row(4), 180, 15});
    // ShowInfo replaces this x, putting the strobe mark just after the shooting text.
    StrobeLbl = Label(this, "StrobeLbl", QString(), {184, row(4), 16, 15});
    SatsueiLbl2 = Label(this, "SatsueiLbl2", QString(), {3, row(5), 200, 15});
}

void TExifPanel::Place(const WindowLayout::Template& t)
{
    const QRect info = t.infoPanel;
    setGeometry(info);
    ExifLblPnl->setGeometry(2, 2, info.width() - 4, 16);
    // With a date shown, 68 pixels are kept free for it. For a 200-pixel panel the name is 132
    // wide with a date and 198 without.
    FileNameLbl->resize(HidukeLbl->text().isEmpty() ? info.width() - 2 : info.width() - 68, 15);
    HidukeLbl->move(info.width() - 59, HidukeLbl->y());
    TimeLbl->move(info.width() - 52, TimeLbl->y());
    FileSizeLbl->move(info.width() - FileSizeLbl->width() - 1, FileSizeLbl->y());
    // Capped at 200 but shrunk on panels narrower than 204, so the text never passes the right
    // edge.
    for (QLabel* wide : {MakerLbl, SatsueiLbl2}) wide->resize(std::min(200, info.width() - 4), wide->height());
    // Called last because it reads the positions and widths set above.
    FitRows();
}

void TExifPanel::FitRows()
{
    FitSizeRow();
    // The camera stops short of the file size (its hint holds the whole name).
    const int fileSizeText =
        FileSizeLbl->x() + FileSizeLbl->width() - FileSizeLbl->fontMetrics().horizontalAdvance(FileSizeLbl->text());
    // For a 160-pixel panel the file size sits at x 95 and is 64 wide; with a 40-pixel text, the
    // text starts at 119, so the camera gets min(130, 119 - 3 - 3) = 113.
    CameraLbl->resize(std::min(130, fileSizeText - 3 - CameraLbl->x()), CameraLbl->height());
    for (QLabel* label : {FileNameLbl, CameraLbl, MakerLbl, SatsueiLbl2}) FitCaption(label, 12, 9);
}

void TExifPanel::FitSizeRow()
{
    // Extension, size and time share a row drawn for narrower glyphs. Where
    // they do not fit as designed (the narrow panels), the row takes a
    // smaller font, the size moves up to the extension and the time to the
    // right edge, rather than overprint one another.
    constexpr int DesignedPixels = 12, SmallestPixels = 8, SizeLeft = 74, TimeFromRight = 52;
    QFont font = SizeLbl->font();
    // Tries 12 down to 8 pixels and uses the first size at which the size text ends 3 pixels
    // before the time; at 8 the row is taken as it is.
    for (int pixels = DesignedPixels; pixels >= SmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const int timeWidth = metrics.horizontalAdvance(TimeLbl->text());
        // With no time, the row runs to 1 pixel from the right. At the designed size the time
        // keeps its designed place; at smaller sizes it sits against the right edge with 2 pixels
        // to spare.
        const int timeLeft = TimeLbl->text().isEmpty() ? width() - 1
                             : pixels == DesignedPixels ? width() - TimeFromRight
                                                        : width() - 2 - timeWidth;
        const int sizeWidth = metrics.horizontalAdvance(SizeLbl->text());
        const int extensionEnd = ExtNameLbl->x() + metrics.horizontalAdvance(ExtNameLbl->text()) + 4;
        // The size keeps x 74 if it fits. Otherwise it moves left to 4 pixels after the extension
        // text, but never right of 74. Example: time at 108, size text 40 wide: 114 > 105, so with
        // the extension ending at 31 the size starts at 31.
        const int sizeLeft = SizeLeft + sizeWidth <= timeLeft - 3 ? SizeLeft : std::min(SizeLeft, extensionEnd);
        if (sizeLeft + sizeWidth > timeLeft - 3 && pixels > SmallestPixels) continue;
        for (QLabel* label : {ExtNameLbl, SizeLbl, TimeLbl}) label->setFont(font);
        // The extension is at most 70 wide and stops 1 pixel before the size.
        ExtNameLbl->resize(std::min(70, sizeLeft - 1 - ExtNameLbl->x()), ExtNameLbl->height());
        // max(0) keeps the width from going negative when even 8 pixels do not fit.
        SizeLbl->setGeometry(sizeLeft, SizeLbl->y(), std::max(0, timeLeft - 3 - sizeLeft), SizeLbl->height());
        // The time is at least as wide as its text; otherwise it reaches to 1 pixel from the right
        // edge.
        TimeLbl->setGeometry(timeLeft, TimeLbl->y(), std::max(timeWidth, width() - 1 - timeLeft), TimeLbl->height());
        return;
    }
}

void TExifPanel::Empty()
{
    for (QLabel* label : {FileNameLbl, ExtNameLbl, HidukeLbl, TimeLbl, SizeLbl, FileSizeLbl,
                          CameraLbl, MakerLbl, SatsueiLbl, StrobeLbl, SatsueiLbl2}) {
        label->clear();
        label->setToolTip(QString());
    }
    // With the date cleared, the name gets the full width.
    FileNameLbl->resize(width() - 2, FileNameLbl->height());
    FitRows();
}

void TExifPanel::ShowLoading(const QString& name)
{
    // The file name and size are left out because they are set just below; only the camera and
    // maker tooltips are cleared, and ShowFileName replaces the file-name tooltips.
    for (QLabel* label : {HidukeLbl, TimeLbl, CameraLbl, MakerLbl, SatsueiLbl, StrobeLbl,
                          SatsueiLbl2, ExtNameLbl, FileSizeLbl})
        label->clear();
    CameraLbl->setToolTip(QString());
    MakerLbl->setToolTip(QString());
    FileNameLbl->resize(width() - 2, FileNameLbl->height());
    ShowFileName(name);
    SizeLbl->setText(QStringLiteral("(読み込み中)"));
    // Fits again because the size text changed after ShowFileName's own fit.
    FitRows();
}

void TExifPanel::ShowInfo(const PhotoInfo& info)
{
    const int panel = width();
    FileSizeLbl->setText(info.FileSizeLbl);
    // Keeps the file size pinned to the right edge using the label's current width.
    FileSizeLbl->move(panel - FileSizeLbl->width() - 1, FileSizeLbl->y());
    HidukeLbl->setText(info.HidukeLbl);
    TimeLbl->setText(info.TimeLbl);
    // The room kept for the date follows HasShootingDate, not whether the date text is empty.
    FileNameLbl->resize(info.HasShootingDate ? panel - 68 : panel - 2, FileNameLbl->height());
    CameraLbl->setText(info.CameraLbl);
    CameraLbl->setToolTip(info.CameraHint);
    MakerLbl->setText(info.MakerLbl);
    MakerLbl->setToolTip(info.MakerHint);
    SatsueiLbl->setText(info.SatsueiLbl);
    // Shrinks the label to its text so the strobe mark can sit 2 pixels after it.
    SatsueiLbl->adjustSize();
    StrobeLbl->setText(info.StrobeLbl);
    StrobeLbl->move(SatsueiLbl->x() + SatsueiLbl->width() + 2, SatsueiLbl->y());
    SatsueiLbl2->setText(info.SatsueiLbl2);
    FitRows();
}

void TExifPanel::ShowFileName(const QString& name)
{
    // A name that is not UTF-8 shows as the camera meant it (CP932).
    const FileNameLabels labels = FileNameLabelTexts(DisplayName(name));
    FileNameLbl->setText(labels.FileNameLbl);
    ExtNameLbl->setText(labels.ExtNameLbl);
    FileNameLbl->setToolTip(labels.Hint);
    ExtNameLbl->setToolTip(labels.Hint);
    FitRows();
}

void TExifPanel::ShowReadError(const QString& name)
{
    ShowFileName(name);
    // The other labels keep whatever they showed before.
    SizeLbl->setText(QStringLiteral("読み込みエラー"));
    FitRows();
}

void TExifPanel::SetSizeText(const QString& text)
{
    SizeLbl->setText(text);
    FitRows();
}
