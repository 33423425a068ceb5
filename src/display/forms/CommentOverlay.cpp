#include "display/forms/CommentOverlay.h"

#include "display/CommentText.h"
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

void PrepareInk(QPainter& painter, const QFont& font)
{
    painter.setFont(font);
    painter.setPen(Qt::white);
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
    image.Picture.SetSize(image.Bounds.width(), image.Bounds.height());
    QImage canvas = DibAsImage(image.Picture);
    QPainter painter(&canvas);
    PrepareInk(painter, font);
    Write(painter, 2, 0, text);
    return image;
}

// A mark turned a quarter to the right, cut back to a W x H cell.
QImage MakeTurnedCell(const QString& text, const QFont& font, int w, int h)
{
    const int s = std::max(w, h);
    const int x0 = w >= h ? w - h : 0, y0 = w >= h ? 0 : h - w;
    QImage work(s, s, QImage::Format_RGB32);
    work.fill(Qt::black);
    {
        QPainter painter(&work);
        PrepareInk(painter, font);
        WriteInCell(painter, x0, y0, text);
    }
    // Destination (x, y) takes source (y, s - 1 - x): a quarter turn to the right.
    QImage turned(s, s, QImage::Format_RGB32);
    for (int y = 0; y < s; ++y) {
        auto* out = reinterpret_cast<QRgb*>(turned.scanLine(y));
        for (int x = 0; x < s; ++x) out[x] = reinterpret_cast<const QRgb*>(work.constScanLine(s - 1 - x))[y];
    }
    return turned.copy(y0, x0, w, h);
}

// One character as vertical writing places it, white on black, with where
// its picture goes relative to the top-left corner of its cell.
struct Cell {
    QImage Picture;
    QPoint At;
};

Cell MakeCell(const CommentChar& c, const QFont& font, int w, int h)
{
    Cell cell;
    switch (c.Mark) {
    case VerticalMark::Plain: {
        // Room below the em box for descenders of half-width letters.
        cell.Picture = QImage(w, h + h / 2, QImage::Format_RGB32);
        cell.Picture.fill(Qt::black);
        QPainter painter(&cell.Picture);
        PrepareInk(painter, font);
        WriteInCell(painter, c.FullWidth ? 0 : w / 4, 0, c.Text);
        break;
    }
    case VerticalMark::Punctuation: {
        // Moved to the upper right, cut at the cell.
        cell.Picture = QImage(w, h, QImage::Format_RGB32);
        cell.Picture.fill(Qt::black);
        QPainter painter(&cell.Picture);
        PrepareInk(painter, font);
        WriteInCell(painter, w / 2 + w / 8, -(h / 2), c.Text);
        break;
    }
    case VerticalMark::Turned:
        cell.Picture = MakeTurnedCell(c.Text, font, w, h);
        cell.At = QPoint(-(h / 16), c.FullWidth ? 0 : h / 4);
        break;
    }
    return cell;
}

// Comments repeat their characters: each is drawn once per font and cell size.
const Cell& CachedCell(const CommentChar& c, const QFont& font, int w, int h)
{
    static QHash<QString, Cell> cells;
    const QString key = c.Text + u'/' + QString::number(int(c.Mark)) + (c.FullWidth ? u'F' : u'H') +
                        QString::number(w) + u'x' + QString::number(h) + u'/' + font.family();
    auto it = cells.find(key);
    if (it == cells.end()) {
        if (cells.size() > 4096) cells.clear();
        it = cells.insert(key, MakeCell(c, font, w, h));
    }
    return *it;
}

CommentImage Vertical(const QString& comment, const CommentPane& pane, const QFont& font)
{
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(QStringLiteral("Ｖ"));
    const int h = EmSize(font);
    CommentImage image;
    const int left = pane.Position == 3 ? 3 : pane.Width - w - 3;
    // Drawn in the painter's native format, then copied into the picture.
    QImage canvas(w, std::max(pane.Height, 1), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    int y = 2;
    {
        QPainter painter(&canvas);
        // Cells may reach into their neighbours (descenders, turned marks):
        // white on black adds up by taking the lighter pixel.
        painter.setCompositionMode(QPainter::CompositionMode_Lighten);
        for (const CommentChar& c : CommentChars(comment)) {
            if (y >= pane.Height) break;  // the rest would be cut anyway
            const Cell& cell = CachedCell(c, font, w, h);
            painter.drawImage(cell.At + QPoint(0, y), cell.Picture);
            y += h;
        }
    }
    if (pane.Height - 2 < y + 4) y = pane.Height - 6;
    const int height = std::max(y + 2, 1);
    image.Picture.SetSize(w, height);
    for (int row = 0; row < std::min(height, canvas.height()); ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(canvas.constScanLine(row));
        uint8_t* out = image.Picture.Row(row);
        for (int x = 0; x < w; ++x) {
            out[3 * x] = uint8_t(qBlue(in[x]));
            out[3 * x + 1] = uint8_t(qGreen(in[x]));
            out[3 * x + 2] = uint8_t(qRed(in[x]));
        }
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
