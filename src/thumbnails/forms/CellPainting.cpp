#include "thumbnails/forms/CellPainting.h"

#include "app/ViewerState.h"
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
    cell->update();
}

void PaintNameLabel(DibView* label, const QString& text, int width, int height)
{
    Dib& picture = label->Picture();
    picture.SetSize(width, height);
    picture.Fill(0, 0, 0);
    picture.FillRect(1, 1, width - 2, height - 2, PaleYellow.red(), PaleYellow.green(), PaleYellow.blue());
    QImage image = DibAsImage(picture);
    QPainter painter(&image);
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

void DrawTag(DibView* cell, Dib& kept, const QString& tag)
{
    Dib& picture = cell->Picture();
    kept.SetSize(Strip::CellWidth, Strip::CellHeight);
    kept.CopyRect(picture, 0, TagTop, Strip::CellWidth, TagBottom - TagTop, 0, TagTop);
    const int tagWidth = 6 * int(tag.size());
    picture.FillRect(75 - tagWidth, TagTop, tagWidth + 2, TagBottom - TagTop, PaleYellow.red(),
                     PaleYellow.green(), PaleYellow.blue());
    {
        QImage image = DibAsImage(picture);
        QPainter painter(&image);
        painter.setFont(UiMonoFont(11));
        painter.setPen(Qt::black);
        painter.drawText(QRect(76 - tagWidth, TagTop, tagWidth + 2, TagBottom - TagTop),
                         Qt::AlignLeft | Qt::AlignVCenter, tag);
    }
    cell->update();
}

void RestoreBand(DibView* cell, const Dib& kept)
{
    cell->Picture().CopyRect(kept, 0, TagTop, Strip::CellWidth, TagBottom - TagTop, 0, TagTop);
    cell->update();
}

}  // namespace CellPainting
