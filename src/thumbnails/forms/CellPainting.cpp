#include "thumbnails/forms/CellPainting.h"

#include "app/ViewerState.h"
#include "platform/DevicePixels.h"
#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"
#include "thumbnails/Strip.h"
#include "thumbnails/ThumbnailFeed.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QPainter>

namespace CellPainting {

namespace {
const QColor PaleYellow(255, 255, 208);
constexpr int TagTop = 44, TagBottom = 57;
}  // namespace

bool ShowEntry(ViewerState& s, int p, DibView* cell, ThumbnailFeed* feed)
{
    cell->ClearOverlay();  // a tag belongs to the picture it was drawn on
    if (p < 1 || p > s.PhotoCount || s.PhotoList[p].Name.isEmpty()) return false;
    PhotoEntry& entry = s.PhotoList[p];
    // A thumbnail in hand is painted with the others when the draw is done
    // (a step redraws all eight cells: one paint, not eight); one made or
    // read here is shown at once, so that a slow strip shows progress.
    const bool inHand = entry.ThumbLoaded;
    if (feed) {
        feed->Need(p);
    } else if (!entry.ThumbLoaded) {
        LoadThumbnail(s, p);
        if (entry.ThumbLoaded) cell->repaint();
    }
    if (entry.ThumbLoaded && entry.ThumbImage) {
        cell->Picture().CopyRect(*entry.ThumbImage, 0, 0, Strip::CellWidth, Strip::CellHeight, 0, 0);
        if (inHand) cell->update();
        else cell->repaint();
    }
    return true;
}

void ShowMade(const ViewerState& s, int p, DibView* cell, bool hovered, Dib& kept)
{
    const PhotoEntry& entry = s.PhotoList[p];
    if (!entry.ThumbLoaded || !entry.ThumbImage) return;
    cell->Picture().CopyRect(*entry.ThumbImage, 0, 0, Strip::CellWidth, Strip::CellHeight, 0, 0);
    if (hovered) DrawExtensionTag(cell, kept, entry.Name);
    else cell->ClearOverlay();
    cell->update();
}

void PaintNameLabel(DibView* label, const QString& text, int width, int height)
{
    // Laid out in logical pixels, drawn in the screen's dots.
    const double ratio = label->devicePixelRatioF();
    const int frame = ToDevicePixels(1, ratio);
    const QSize dots = ToDevicePixels(QSize(width, height), ratio);
    Dib& picture = label->Picture();
    picture.SetSize(dots.width(), dots.height());
    picture.Fill(0, 0, 0);
    picture.FillRect(frame, frame, dots.width() - 2 * frame, dots.height() - 2 * frame, PaleYellow.red(),
                     PaleYellow.green(), PaleYellow.blue());
    label->SetPictureRatio(ratio);
    QImage image = DibAsImage(picture);
    QPainter painter(&image);
    if (ratio != 1.0) painter.scale(ratio, ratio);
    painter.setFont(UiFont(12));
    painter.setPen(Qt::black);
    painter.setClipRect(1, 1, width - 3, height - 2);
    DrawBoxedLine(painter, QRect(3, 1, width - 5, height - 2), text);
}

int DrawNameLabel(DibView* label, const QString& entryName)
{
    const QString text = Strip::HoverName(entryName);
    const int width = Strip::NameLabelWidth(QFontMetrics(UiFont(12)).horizontalAdvance(text));
    PaintNameLabel(label, text, width + 1, 16);
    return width;
}

void DrawExtensionTag(DibView* cell, Dib& kept, const QString& entryName)
{
    DrawTag(cell, kept, Strip::ExtensionTag(entryName));
}

namespace {

// The tag's text over its band, `picture` holding the part of the cell from
// `origin` on at `ratio` pixels per cell pixel.
void WriteTag(Dib& picture, QPoint origin, double ratio, const QRect& band, const QString& tag)
{
    QImage image = DibAsImage(picture);
    QPainter painter(&image);
    if (ratio != 1.0) painter.scale(ratio, ratio);
    painter.translate(-origin);
    painter.setFont(UiMonoFont(11));
    painter.setPen(Qt::black);
    painter.drawText(band.translated(1, 0), Qt::AlignLeft | Qt::AlignVCenter, tag);
}

}  // namespace

void DrawTag(DibView* cell, Dib& kept, const QString& tag)
{
    Dib& picture = cell->Picture();
    kept.SetSize(Strip::CellWidth, Strip::CellHeight);
    kept.CopyRect(picture, 0, TagTop, Strip::CellWidth, TagBottom - TagTop, 0, TagTop);
    const int tagWidth = 6 * int(tag.size());
    const QRect band(75 - tagWidth, TagTop, tagWidth + 2, TagBottom - TagTop);
    picture.FillRect(band.x(), band.y(), band.width(), band.height(), PaleYellow.red(), PaleYellow.green(),
                     PaleYellow.blue());
    WriteTag(picture, {}, 1.0, band, tag);
    // A screen that enlarges the cell gets the tag again over it in its dots.
    const double ratio = cell->devicePixelRatioF();
    if (ratio != 1.0) {
        const QSize dots = ToDevicePixels(band.size(), ratio);
        Dib sharp(dots.width(), dots.height());
        sharp.Fill(PaleYellow.red(), PaleYellow.green(), PaleYellow.blue());
        WriteTag(sharp, band.topLeft(), ratio, band, tag);
        cell->SetOverlay(std::move(sharp), band.topLeft(), ratio);
    }
    cell->update();
}

void RestoreBand(DibView* cell, const Dib& kept)
{
    cell->Picture().CopyRect(kept, 0, TagTop, Strip::CellWidth, TagBottom - TagTop, 0, TagTop);
    cell->ClearOverlay();
    cell->update();
}

}  // namespace CellPainting
