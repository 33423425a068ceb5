#include "platform/TextFile.h"

#include "platform/Cp932Table.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace TextFile {

namespace {

bool IsAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

}  // namespace

QString Decode(const QByteArray& bytes)
{
    if (IsValidUtf8(bytes)) {
        QString text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    // The table takes about a millisecond to read from the converter once:
    // it pays off on large files only (long favourites lists), not on settings.
    constexpr qsizetype TableWorthIt = 1024 * 1024;
    return bytes.size() < TableWorthIt ? Cp932Table::ConverterDecode(bytes) : Cp932Table::Decode(bytes);
}

QString MapToCp932Forms(const QString& text)
{
    static const std::pair<char16_t, char16_t> map[] = {
        {u'\u301C', u'\uFF5E'}, {u'\u2016', u'\u2225'}, {u'\u2212', u'\uFF0D'},
        {u'\u2014', u'\u2015'}, {u'\u00A2', u'\uFFE0'}, {u'\u00A3', u'\uFFE1'},
        {u'\u00AC', u'\uFFE2'},
    };
    QString result = text;
    for (QChar& c : result) {
        for (const auto& [from, to] : map)
            if (c.unicode() == from) c = QChar(to);
    }
    return result;
}

QByteArray EncodeCp932(const QString& text, bool* representable)
{
    QStringEncoder encoder("Shift_JIS");
    QByteArray bytes = encoder.encode(MapToCp932Forms(text));
    if (representable) *representable = !encoder.hasError();
    return bytes;
}

int Cp932Length(const QString& text)
{
    return int(EncodeCp932(text).size());
}

QString CutToCp932Bytes(const QString& text, int maxBytes)
{
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        const int step = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int bytes = Cp932Length(text.mid(i, step));
        if (used + bytes > maxBytes) break;
        used += bytes;
        i += step;
    }
    return text.left(i);
}

QStringList SplitLines(const QString& text)
{
    // One pass: CR LF, CR and LF each end a line; a last line without an end
    // counts, an empty one after the last end does not.
    QStringList lines;
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c != u'\n' && c != u'\r') continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < size) lines.append(text.sliced(start));
    return lines;
}

namespace {

// SplitLines for text nobody else holds: the lines share its buffer instead
// of each taking a copy. Every line end is overwritten with a terminating
// zero, so each line is a whole string of its own; changing one copies it
// first, like any shared string.
QStringList splitSharing(QString text)
{
    QString::DataPointer& buffer = text.data_ptr();
    if (!buffer.d_ptr()) return SplitLines(text);
    QStringList lines;
    char16_t* chars = reinterpret_cast<char16_t*>(text.data());
    const QStringView view(text);
    const qsizetype size = text.size();
    const auto next = [&](char16_t c, qsizetype from) {
        const qsizetype at = view.indexOf(QChar(c), from);
        return at < 0 ? size : at;
    };
    qsizetype start = 0, lf = next(u'\n', 0), cr = next(u'\r', 0);
    while (start < size) {
        const qsizetype end = std::min(lf, cr);
        if (end == size) {
            lines.append(text.sliced(start));
            break;
        }
        const qsizetype after = cr == end && end + 1 < size && chars[end + 1] == u'\n' ? end + 2 : end + 1;
        chars[end] = 0;
        if (end == start) {
            lines.append(text.sliced(start, 0));
        } else {
            buffer.d_ptr()->ref();
            lines.append(QString(QString::DataPointer(buffer.d_ptr(), chars + start, end - start)));
        }
        start = after;
        if (lf < start) lf = next(u'\n', start);
        if (cr < start) cr = next(u'\r', start);
    }
    return lines;
}

}  // namespace

QStringList DecodeLines(const QByteArray& bytes)
{
    return splitSharing(Decode(bytes));
}

QStringList ReadLines(const QString& path, bool* ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    if (!opened) return {};
    return DecodeLines(file.readAll());
}

QByteArray LinesBytes(const QStringList& lines)
{
    const QString text = lines.isEmpty() ? QString() : lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    bool representable = true;
    QByteArray bytes = EncodeCp932(text, &representable);
    // Readers take valid UTF-8 as UTF-8, and some CP932 text is valid UTF-8
    // by chance (half-width katakana "ﾂｱ" is C2 B1, read back as "±"): such
    // text is written in UTF-8, so that it reads back as it was written.
    if (!representable || (!IsAscii(bytes) && IsValidUtf8(bytes))) bytes = text.toUtf8();
    return bytes;
}

bool WriteLines(const QString& path, const QStringList& lines)
{
    return WriteFileAtomically(path, LinesBytes(lines));
}

}  // namespace TextFile
