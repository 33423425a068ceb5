/*
 * Keeps names that are not valid UTF-8 intact in a QString. NameFromNative escapes each stray byte
 * as a lone surrogate, NativeName turns those back into bytes, DisplayName only makes text to
 * show, and the stat tests look paths up by their exact bytes.
 */
#include "platform/NativeNames.h"

#include "platform/Cp932Table.h"
#include "platform/TextFile.h"

#include <QStringList>

#include <sys/stat.h>

namespace {

constexpr char16_t EscapeBase = 0xDC00;  // + the byte (0x80..0xFF)

bool isEscape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The length of the valid UTF-8 character at p (1..4), or 0.
int validCharLength(const uchar* p, const uchar* end)
{
    // Continuation bytes, C0, C1 and F5..FF never start a character; E0, ED, F0 and F4 narrow the
    // second byte to exclude overlong forms, surrogates and code points past U+10FFFF.
    if (*p < 0x80) return 1;
    int more;
    uchar low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (*p >= 0xC2 && *p <= 0xDF) more = 1;
    else if (*p == 0xE0) more = 2, low = 0xA0;
    else if (*p == 0xED) more = 2, high = 0x9F;  // no surrogates
    else if (*p >= 0xE1 && *p <= 0xEF) more = 2;
    else if (*p == 0xF0) more = 3, low = 0x90;
    else if (*p == 0xF4) more = 3, high = 0x8F;
    else if (*p >= 0xF1 && *p <= 0xF3) more = 3;
    else return 0;
    // The lead byte and its continuation bytes must all lie before end: E3 with two bytes left
    // gives end - p = 2, not above more = 2, so 0.
    if (end - p <= more) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (int i = 2; i <= more; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return more + 1;
}

}  // namespace

QString NameFromNative(QByteArrayView bytes)
{
    if (TextFile::IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
    QString name;
    name.reserve(bytes.size());
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* end = p + bytes.size();
    while (p < end) {
        const int length = validCharLength(p, end);
        if (length == 0) {
            // Only the offending byte is escaped, 0x83 becoming U+DC83, and decoding resumes at
            // the next byte, so a valid character right after it survives.
            name += QChar(char16_t(EscapeBase + *p++));
            continue;
        }
        name += QString::fromUtf8(reinterpret_cast<const char*>(p), length);
        p += length;
    }
    return name;
}

QByteArray NativeName(const QString& name)
{
    if (!HasRawBytes(name)) return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    qsizetype run = 0;  // start of the text not yet encoded
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A low half in DC80..DCFF that completes a real surrogate pair is text, not an escaped
        // byte.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;  // a pair is one character, its low half no escape
            continue;
        }
        if (!isEscape(c)) continue;
        bytes += QStringView(name).mid(run, i - run).toUtf8();
        // The run before the escape goes out as UTF-8, then the escape gives back its byte: U+DC83
        // minus DC00 is 0x83.
        bytes += char(c - EscapeBase);
        run = i + 1;
    }
    bytes += QStringView(name).mid(run).toUtf8();
    return bytes;
}

bool HasRawBytes(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) ++i;
        else if (isEscape(c)) return true;
    }
    return false;
}

QString DisplayName(const QString& name)
{
    if (!HasRawBytes(name)) return name;
    // One path component at a time: a folder in UTF-8 may hold a file
    // named in CP932.
    QStringList parts = name.split(u'/');
    for (QString& part : parts) {
        if (!HasRawBytes(part)) continue;
        const QByteArray bytes = NativeName(part);
        part = Cp932Table::Reads(bytes) ? Cp932Table::Decode(bytes) : QString::fromUtf8(bytes);
    }
    return parts.join(u'/');
}

bool ExistsNative(const QString& path)
{
    struct stat info {};
    return ::stat(NativeName(path).constData(), &info) == 0;
}

bool IsFileNative(const QString& path)
{
    struct stat info {};
    return ::stat(NativeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}
