#include "platform/TextFile.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace TextFile {

namespace {

bool IsAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);  // decoding happens on conversion
    return !utf8.hasError();
}

}  // namespace

QString Decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    QStringDecoder cp932("Shift_JIS");
    return cp932.decode(bytes);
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
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList ReadLines(const QString& path, bool* ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    if (!opened) return {};
    return SplitLines(Decode(file.readAll()));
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
