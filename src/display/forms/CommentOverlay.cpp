#include "display/forms/CommentOverlay.h"

#include "display/CommentText.h"
#include "platform/DevicePixels.h"
#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

namespace {

// Writes text with its cell's top-left corner at (x, y), as the old text
// output did (no baseline arithmetic for the caller).
void Write(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(QRect(x, y, 4096, 4096), Qt::AlignLeft | Qt::AlignTop, text);
}

// Vertical writing works in square cells of one em, as the monospaced font's
// full-width characters are designed: the em box starts 0.88 em above the
// baseline.
int EmSize(const QFont& font) { return font.pixelSize(); }

void WriteInCell(QPainter& painter, int x, int y, const QString& text)
{
    const int em = EmSize(painter.font());
    painter.drawText(QPoint(x, y + (em * 88 + 50) / 100), text);
}

// Lengths stay logical; a scaled screen gets the glyphs drawn in its own dots.
void PrepareInk(QPainter& painter, const QFont& font, double ratio)
{
    if (ratio != 1.0) painter.scale(ratio, ratio);
    painter.setFont(font);
    painter.setPen(Qt::white);
}

QImage BlackCanvas(QSize logical, double ratio)
{
    QImage canvas(ToDevicePixels(logical, ratio), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    return canvas;
}

QString ReadableComment(const QString& comment)
{
    QString text;
    for (const CommentChar& c : CommentChars(comment)) text += c.Text;
    return text;
}

CommentImage Horizontal(const QString& comment, const CommentPane& pane, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString text = ReadableComment(comment);
    int width = std::min(metrics.horizontalAdvance(text) + 4, pane.Width - 4);
    if (pane.Width - 1 < width + 3) width = pane.Width - 4;
    const int height = metrics.height();
    const int top = pane.Position == 2 ? 2 : pane.Height - height - 2;
    CommentImage image;
    image.Bounds = QRect(pane.OffsetX + 3, pane.OffsetY + top, std::max(width, 1), height);
    const QSize dots = ToDevicePixels(image.Bounds.size(), pane.Ratio);
    image.Picture.SetSize(dots.width(), dots.height());
    QImage canvas = DibAsImage(image.Picture);
    QPainter painter(&canvas);
    PrepareInk(painter, font, pane.Ratio);
    Write(painter, 2, 0, text);
    return image;
}

// A mark turned a quarter to the right, cut back to a W x H cell.
QImage MakeTurnedCell(const QString& text, const QFont& font, int w, int h, double ratio)
{
    const int s = std::max(w, h);
    const int x0 = w >= h ? w - h : 0, y0 = w >= h ? 0 : h - w;
    QImage work = BlackCanvas({s, s}, ratio);
    {
        QPainter painter(&work);
        PrepareInk(painter, font, ratio);
        WriteInCell(painter, x0, y0, text);
    }
    // Destination (x, y) takes source (y, side - 1 - x): a quarter turn to the right.
    const int side = work.width();
    QImage turned(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* out = reinterpret_cast<QRgb*>(turned.scanLine(y));
        for (int x = 0; x < side; ++x) out[x] = reinterpret_cast<const QRgb*>(work.constScanLine(side - 1 - x))[y];
    }
    return turned.copy(QRect(ToDevicePixels(y0, ratio), ToDevicePixels(x0, ratio), ToDevicePixels(w, ratio),
                             ToDevicePixels(h, ratio)));
}

// One character as vertical writing places it, white on black, with where
// its picture goes relative to the top-left corner of its cell.
struct Cell {
    QImage Picture;
    QPoint At;
};

// Cells are laid out in logical pixels (W x H) and drawn in the screen's dots.
Cell MakeCell(const CommentChar& c, const QFont& font, int w, int h, double ratio)
{
    Cell cell;
    switch (c.Mark) {
    case VerticalMark::Plain: {
        // Room below the em box for descenders of half-width letters.
        cell.Picture = BlackCanvas({w, h + h / 2}, ratio);
        QPainter painter(&cell.Picture);
        PrepareInk(painter, font, ratio);
        WriteInCell(painter, c.FullWidth ? 0 : w / 4, 0, c.Text);
        break;
    }
    case VerticalMark::Punctuation: {
        // Moved to the upper right, cut at the cell.
        cell.Picture = BlackCanvas({w, h}, ratio);
        QPainter painter(&cell.Picture);
        PrepareInk(painter, font, ratio);
        WriteInCell(painter, w / 2 + w / 8, -(h / 2), c.Text);
        break;
    }
    case VerticalMark::Turned:
        cell.Picture = MakeTurnedCell(c.Text, font, w, h, ratio);
        cell.At = QPoint(-(h / 16), c.FullWidth ? 0 : h / 4);
        break;
    }
    return cell;
}

// Comments repeat their characters: each is drawn once per font and cell size.
struct CellKey {
    QString Text;
    VerticalMark Mark;
    bool FullWidth;
    int W, H;
    double Ratio;
    QString Family;
    bool operator==(const CellKey&) const = default;
};

size_t qHash(const CellKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Text, int(key.Mark), key.FullWidth, key.W, key.H, key.Ratio, key.Family);
}

const Cell& CachedCell(const CommentChar& c, const QFont& font, int w, int h, double ratio)
{
    static QHash<CellKey, Cell> cells;
    const CellKey key{c.Text, c.Mark, c.FullWidth, w, h, ratio, font.family()};
    auto it = cells.find(key);
    if (it == cells.end()) {
        if (cells.size() > 4096) cells.clear();
        it = cells.insert(key, MakeCell(c, font, w, h, ratio));
    }
    return *it;
}

// Lays the white-on-black cell on the picture at (x, y), cut at its edges.
// Cells may reach into their neighbours (descenders, turned marks): white on
// black adds up by taking the lighter value of each channel.
void Lighten(Dib& picture, const QImage& cell, int x, int y)
{
    const int x0 = std::max(x, 0), x1 = std::min(x + cell.width(), picture.Width());
    const int y0 = std::max(y, 0), y1 = std::min(y + cell.height(), picture.Height());
    for (int row = y0; row < y1; ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(cell.constScanLine(row - y)) - x;
        uint8_t* out = picture.Row(row);
        for (int col = x0; col < x1; ++col) {
            uint8_t* p = out + 3 * col;
            p[0] = std::max(p[0], uint8_t(qBlue(in[col])));
            p[1] = std::max(p[1], uint8_t(qGreen(in[col])));
            p[2] = std::max(p[2], uint8_t(qRed(in[col])));
        }
    }
}

CommentImage Vertical(const QString& comment, const CommentPane& pane, const QFont& font)
{
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(QStringLiteral("Ｖ"));
    const int h = EmSize(font);
    const int left = pane.Position == 3 ? 3 : pane.Width - w - 3;
    // Characters whose cells start inside the pane; the rest would be cut anyway.
    const QList<CommentChar> chars = CommentChars(comment);
    int shown = 0, y = 2;
    while (shown < chars.size() && y < pane.Height) ++shown, y += h;
    if (pane.Height - 2 < y + 4) y = pane.Height - 6;
    const int height = std::max(y + 2, 1);

    // The picture never reaches below the pane, so cutting the cells at the
    // picture cuts them at the pane too.
    const double r = pane.Ratio;
    CommentImage image;
    image.Picture.SetSize(ToDevicePixels(w, r), ToDevicePixels(height, r));
    for (int i = 0; i < shown; ++i) {
        const Cell& cell = CachedCell(chars[i], font, w, h, r);
        Lighten(image.Picture, cell.Picture, ToDevicePixels(cell.At.x(), r),
                ToDevicePixels(2 + i * h + cell.At.y(), r));
    }
    image.Bounds = QRect(pane.OffsetX + left, pane.OffsetY + 2, w, height);
    return image;
}

}  // namespace

int CommentPixelSize(int paneWidth)
{
    // 14 or 16 points at the 96 dots per inch the layout was designed for.
    return paneWidth < 800 ? 19 : 21;
}

CommentImage DrawCommentImage(const QString& comment, const CommentPane& pane)
{
    const bool vertical = pane.Position == 3 || pane.Position == 4;
    const int size = CommentPixelSize(pane.Width);
    const QFont font = vertical ? UiMonoFont(size, true) : UiFont(size, true);
    return vertical ? Vertical(comment, pane, font) : Horizontal(comment, pane, font);
}
