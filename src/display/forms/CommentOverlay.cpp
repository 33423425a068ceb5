#include "display/forms/CommentOverlay.h"

#include "display/CommentText.h"
#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"

#include <QFontMetrics>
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
QImage TurnedCell(const QString& text, const QFont& font, int w, int h)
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
    QImage turned(s, s, QImage::Format_RGB32);
    for (int y = 0; y < s; ++y) {
        auto* out = reinterpret_cast<QRgb*>(turned.scanLine(y));
        for (int x = 0; x < s; ++x) out[x] = work.pixel(y, s - 1 - x);
    }
    return turned.copy(y0, x0, w, h);
}

CommentImage Vertical(const QString& comment, const CommentPane& pane, const QFont& font)
{
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(QStringLiteral("Ｖ"));
    const int h = EmSize(font);
    CommentImage image;
    const int left = pane.Position == 3 ? 3 : pane.Width - w - 3;
    image.Picture.SetSize(w, std::max(pane.Height, 1));
    int y = 2;
    {
        QImage canvas = DibAsImage(image.Picture);
        QPainter painter(&canvas);
        PrepareInk(painter, font);
        for (const CommentChar& c : CommentChars(comment)) {
            if (y >= pane.Height) break;  // the rest would be cut anyway
            switch (c.Mark) {
            case VerticalMark::Plain: WriteInCell(painter, c.FullWidth ? 0 : w / 4, y, c.Text); break;
            case VerticalMark::Punctuation:
                painter.save();
                painter.setClipRect(0, y, w, h);
                WriteInCell(painter, w / 2 + w / 8, y - h / 2, c.Text);
                painter.restore();
                break;
            case VerticalMark::Turned:
                painter.drawImage(-(h / 16), c.FullWidth ? y : y + h / 4, TurnedCell(c.Text, font, w, h));
                break;
            }
            y += h;
        }
    }
    if (pane.Height - 2 < y + 4) y = pane.Height - 6;
    const int height = std::max(y + 2, 1);
    Dib cut(w, height);
    cut.CopyRect(image.Picture, 0, 0, w, height, 0, 0);
    image.Picture = std::move(cut);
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
