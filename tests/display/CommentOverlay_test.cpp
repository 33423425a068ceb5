// The comment strip: where it lies for each position, and how vertical
// writing places punctuation and turns long-vowel marks and brackets.
#include "display/CommentText.h"
#include "display/forms/CommentOverlay.h"
#include "kvo/KvoFile.h"
#include "platform/TextFile.h"
#include "support/Fixtures.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

struct Ink {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

// Bright pixels inside rows [top, top + height) of the picture.
Ink InkIn(const Dib& d, int top, int height)
{
    Ink ink;
    for (int y = std::max(top, 0); y < std::min(top + height, d.Height()); ++y)
        for (int x = 0; x < d.Width(); ++x) {
            if (d.Row(y)[3 * x + 1] < 128) continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y - top), ink.bottom = std::max(ink.bottom, y - top);
            ++ink.count;
        }
    return ink;
}

CommentPane Pane(int position, int width = 800, int height = 600)
{
    CommentPane p;
    p.Position = position;
    p.Width = width;
    p.Height = height;
    return p;
}

}  // namespace

TEST(CommentText, CharactersAreSortedIntoTheVerticalTable)
{
    const QList<CommentChar> chars = CommentChars(QStringLiteral("海ー、「ｱ」-.x"));
    ASSERT_EQ(chars.size(), 9);
    const VerticalMark expected[] = {VerticalMark::Plain, VerticalMark::Turned, VerticalMark::Punctuation,
                                     VerticalMark::Turned, VerticalMark::Plain, VerticalMark::Turned,
                                     VerticalMark::Turned, VerticalMark::Punctuation, VerticalMark::Plain};
    const bool full[] = {true, true, true, true, false, true, false, false, false};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(chars[i].Mark, expected[i]) << i;
        EXPECT_EQ(chars[i].FullWidth, full[i]) << i;
    }
    // A character CP932 has no code for takes a full cell.
    EXPECT_TRUE(CommentChars(QString(QChar(0xFFFD)))[0].FullWidth);
}

TEST(CommentOverlay, HorizontalStripsLieBelowOrAboveAndAreCutAtThePane)
{
    const CommentImage below = DrawCommentImage("Sunset", Pane(1));
    const CommentImage above = DrawCommentImage("Sunset", Pane(2));
    EXPECT_EQ(below.Bounds.left(), 3);
    EXPECT_EQ(below.Bounds.bottom() + 1, 600 - 2);
    EXPECT_EQ(above.Bounds.top(), 2);
    EXPECT_EQ(below.Bounds.size(), above.Bounds.size());
    EXPECT_EQ(below.Picture.Width(), below.Bounds.width());
    EXPECT_GT(InkIn(below.Picture, 0, below.Picture.Height()).count, 20);
    // Panorama panes shift the strip.
    CommentPane right = Pane(1, 400, 300);
    right.OffsetX = 400;
    right.OffsetY = 300;
    const int paneStrip = DrawCommentImage("x", Pane(1, 400, 300)).Bounds.height();
    EXPECT_EQ(DrawCommentImage("x", right).Bounds.topLeft(), QPoint(403, 300 + 300 - paneStrip - 2));
    // A comment wider than the pane ends 4 pixels short of it.
    const CommentImage wide = DrawCommentImage(QString(255, QChar(0xFF76)), Pane(1, 480, 360));
    EXPECT_EQ(wide.Bounds.width(), 480 - 4);
    EXPECT_EQ(CommentPixelSize(640), 19);
    EXPECT_EQ(CommentPixelSize(512), 19);
    EXPECT_EQ(CommentPixelSize(800), 21);
}

TEST(CommentOverlay, VerticalWritingTurnsLongVowelsAndLiftsCommas)
{
    const CommentImage column = DrawCommentImage(QStringLiteral("海ー、「」"), Pane(3));
    const int w = column.Picture.Width();
    ASSERT_GT(w, 8);
    EXPECT_EQ(column.Bounds.left(), 3);
    EXPECT_EQ(column.Bounds.top(), 2);
    const CommentImage right = DrawCommentImage(QStringLiteral("海"), Pane(4));
    EXPECT_EQ(right.Bounds.left(), 800 - right.Bounds.width() - 3);

    // Cell height: five cells from y = 2, then 2 more rows.
    const int h = (column.Picture.Height() - 4) / 5;
    ASSERT_GT(h, 8);
    // "ー" turned: a stroke running down, taller than wide.
    const Ink bar = InkIn(column.Picture, 2 + h, h);
    ASSERT_GT(bar.count, 0);
    EXPECT_GT(bar.Height(), 2 * bar.Width());
    // The same mark written horizontally is wider than tall.
    const CommentImage flat = DrawCommentImage(QStringLiteral("ー"), Pane(1));
    const Ink flatBar = InkIn(flat.Picture, 0, flat.Picture.Height());
    EXPECT_GT(flatBar.Width(), 2 * flatBar.Height());
    // "、" sits in the upper right of its cell.
    const Ink comma = InkIn(column.Picture, 2 + 2 * h, h);
    ASSERT_GT(comma.count, 0);
    EXPECT_GT(comma.CentreX(), w / 2.0);
    EXPECT_LT(comma.CentreY(), h / 2.0);
    // "「" turned: its ink spreads wider than a plain unturned bracket's.
    const CommentImage flatOpen = DrawCommentImage(QStringLiteral("「"), Pane(1));
    const Ink open = InkIn(column.Picture, 2 + 3 * h, h);
    const Ink plainOpen = InkIn(flatOpen.Picture, 0, flatOpen.Picture.Height());
    ASSERT_GT(open.count, 0);
    EXPECT_GT(open.Width(), open.Height());
    EXPECT_GT(plainOpen.Height(), plainOpen.Width());
}

TEST(CommentOverlay, ALongVerticalCommentIsCutAtThePane)
{
    const CommentImage column = DrawCommentImage(QString(127, QChar(0x6D77)), Pane(4, 480, 360));
    EXPECT_EQ(column.Bounds.height(), 360 - 4);
    EXPECT_EQ(column.Picture.Height(), 360 - 4);
}

TEST(CommentOverlay, DamagedAndFullLengthCommentsAreDrawn)
{
    TempFolder folder;
    // Line 2 holds a lead byte with an invalid trail byte and a lone lead byte at the end.
    QByteArray bytes = "100\r\nAB\x81\x20" "CD\x82\r\n0\r\n0\r\n 0.00000000000000E+0000\r\n-1\r\n-1\r\n0\r\n256\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    const QString path = folder.write("p_jpg.kvo", bytes);
    KvoState stored;
    ASSERT_TRUE(ReadKvoFile(path, stored));
    EXPECT_TRUE(stored.Comment.startsWith("AB"));
    const QList<CommentChar> chars = CommentChars(stored.Comment);
    EXPECT_TRUE(std::any_of(chars.begin(), chars.end(), [](const CommentChar& c) { return c.Text == QChar(0xFFFD); }));
    for (int position = 1; position <= 4; ++position) {
        const CommentImage image = DrawCommentImage(stored.Comment, Pane(position));
        EXPECT_GT(InkIn(image.Picture, 0, image.Picture.Height()).count, 10) << position;
    }
    // 255 bytes of half-width katakana and 127 two-byte characters survive a Kvo round trip whole.
    for (const QString& comment : {QString(255, QChar(0xFF76)), QString(127, QChar(0x3042))}) {
        KvoState s;
        s.Comment = comment;
        const QString file = folder.file("round_jpg.kvo");
        ASSERT_TRUE(TextFile::WriteLines(file, KvoLines(s)));
        KvoState back;
        ASSERT_TRUE(ReadKvoFile(file, back));
        EXPECT_EQ(back.Comment, comment);
        EXPECT_EQ(TextFile::Cp932Length(back.Comment), comment.size() == 255 ? 255 : 254);
    }
}
