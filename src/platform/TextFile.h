#pragma once
// The program's own text files (settings, Kvo, favorites, help texts) are
// CP932 with CR LF line ends, so they stay compatible with existing files.
// A file holding a character CP932 cannot represent is written in UTF-8
// instead, so nothing is lost; readers take valid UTF-8 as UTF-8.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TextFile {

// Decodes file bytes: UTF-8 when they are valid UTF-8, else CP932.
QString Decode(const QByteArray& bytes);
// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// Stops at the first fault, so a CP932 file is given up on early.
bool IsValidUtf8(QByteArrayView bytes);

// IsValidUtf8 for bytes that arrive a piece at a time into one buffer:
// Check looks at what has arrived (the first `have` bytes), and Valid at
// the end gives the answer for all `size` of them.
class Utf8Checker {
public:
    void Check(const char* bytes, qsizetype have);
    bool Valid(const char* bytes, qsizetype size);

private:
    qsizetype checked_ = 0;
    bool failed_ = false;
    unsigned char previous_[16] = {};  // the last block looked at
};

// Maps the characters input methods type at JIS code points to their CP932
// spellings (WAVE DASH to FULLWIDTH TILDE and the like).
QString MapToCp932Forms(const QString& text);

// Encodes text as CP932 after MapToCp932Forms; representable is set false
// when some character has no CP932 code.
QByteArray EncodeCp932(const QString& text, bool* representable = nullptr);

// Bytes the text takes in CP932 (a full-width character is 2).
int Cp932Length(const QString& text);
// The longest prefix of the text that fits in maxBytes CP932 bytes; a
// double-byte character is never split.
QString CutToCp932Bytes(const QString& text, int maxBytes);

// Reads the lines of a text file (CR LF, LF or CR ends). ok is false when
// the file could not be read.
QStringList ReadLines(const QString& path, bool* ok = nullptr);
// The lines of file bytes, as ReadLines reads them.
QStringList DecodeLines(const QByteArray& bytes);
// Splits decoded text into lines; a final line end does not add an empty line.
QStringList SplitLines(const QString& text);

// Writes every line followed by CR LF, as CP932, or UTF-8 when some
// character has no CP932 code. Written to a temporary file and renamed.
bool WriteLines(const QString& path, const QStringList& lines);
// The bytes WriteLines writes.
QByteArray LinesBytes(const QStringList& lines);

}  // namespace TextFile
