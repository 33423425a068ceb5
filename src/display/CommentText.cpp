#include "display/CommentText.h"


VerticalMark VerticalMarkOf(const QString& c)
{
    static const QString punctuation = QStringLiteral("。、，．｡､,.");
    // "−" is the spelling of "－" that input methods here type.
    static const QString turned = QStringLiteral("ー－−「」『』［］【】（）〔〕｛｝〈〉《》＜＞ｰ-｢｣[](){}<>");
    if (c.size() != 1) return VerticalMark::Plain;
    if (punctuation.contains(c[0])) return VerticalMark::Punctuation;
    if (turned.contains(c[0])) return VerticalMark::Turned;
    return VerticalMark::Plain;
}

QList<CommentChar> CommentChars(const QString& comment)
{
    QList<CommentChar> chars;
    for (qsizetype i = 0; i < comment.size(); ++i) {
        // A character outside CP932 (a replacement mark of a damaged file, or
        // text read as UTF-8) takes a full cell.
        const qsizetype length = comment[i].isHighSurrogate() && i + 1 < comment.size() ? 2 : 1;
        CommentChar c;
        c.Text = comment.mid(i, length);
        // Bytes a damaged file could not decode come through as control
        // characters (SUB); they are shown as replacement marks.
        if (c.Text.size() == 1 && (c.Text[0].category() == QChar::Other_Control)) c.Text = QString(QChar(0xFFFD));
        // CP932 spells ASCII and half-width katakana in one byte, all else in two.
        const char16_t u = c.Text.size() == 1 ? c.Text[0].unicode() : 0xFFFF;
        c.FullWidth = !(u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F));
        c.Mark = VerticalMarkOf(c.Text);
        chars << c;
        i += length - 1;
    }
    return chars;
}
