#pragma once
// The characters of a comment as vertical writing sees them: each is full
// width (two CP932 bytes) or half width (one byte), and punctuation moves to
// the upper right of its cell while long-vowel marks, dashes and brackets
// are turned a quarter to the right. Control characters (undecodable bytes
// of a damaged file) become replacement marks.

#include <QList>
#include <QString>

enum class VerticalMark { Plain, Punctuation, Turned };

struct CommentChar {
    QString Text;
    bool FullWidth = true;
    VerticalMark Mark = VerticalMark::Plain;
};

QList<CommentChar> CommentChars(const QString& comment);
VerticalMark VerticalMarkOf(const QString& character);
