/*
 * Turns single Exif values into the information panel's short texts. Most values arrive as
 * rationals: quotientOrZero keeps a zero divisor out of a division, and rounded keeps an
 * impossible quotient out of a conversion to a whole number. Several shooting texts end in a blank
 * so that they can be joined one after another.
 */
#include "decode/ExifTexts.h"

#include "platform/TextFile.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ExifTexts {

namespace {

// Plus one half, then truncated; nothing when the result is no sensible
// whole number (infinite, negative or beyond any real exposure).
std::optional<quint64> rounded(double value)
{
    // The 1e15 bound keeps the conversion to quint64 defined; 124.6 gives 125.
    if (!std::isfinite(value) || value < 0 || value >= 1e15) return std::nullopt;
    return quint64(value + 0.5);
}

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

double quotientOrZero(double numerator, double denominator)
{
    return denominator == 0 ? 0.0 : numerator / denominator;
}

void trimTrailingBlanks(QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= u' ') --end;
    text.truncate(end);
}

void removeFirst(QString& text, QStringView part, qsizetype removeLength)
{
    const qsizetype at = text.indexOf(part);
    if (at >= 0) text.remove(at, removeLength);
}

}  // namespace

QString FileSizeText(qint64 bytes)
{
    // Rounds half up to whole kilobytes of 1000 bytes: 2,730,499 bytes give 2730, and a negative
    // size counts as 0.
    const qint64 kb = (qMax<qint64>(bytes, 0) + 500) / 1000;
    QString text;
    // Adds one blank for each of 1000, 100 and 10 that kb stays below: 5 KB gives "   [5KB]", 2730
    // KB gives "[2730KB]".
    for (const qint64 limit : {1000, 100, 10})
        if (kb < limit) text += u' ';
    return text + u'[' + QString::number(kb) + QStringLiteral("KB]");
}

QString TagText(const QByteArray& bytes)
{
    qsizetype end = bytes.indexOf('\0');
    if (end < 0) end = bytes.size();
    while (end > 0 && quint8(bytes.at(end - 1)) <= quint8(' ')) --end;
    const QByteArrayView text(bytes.constData(), end);
    // Cameras write plain ASCII; only other bytes need the decoder's choice.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return quint8(c) < 0x80; });
    // Any non-ASCII byte hands the whole text to TextFile::Decode.
    return ascii ? QString::fromLatin1(text) : TextFile::Decode(text.toByteArray());
}

QString ShortenModel(QString model)
{
    if (model.startsWith(u"KODAK ")) model.remove(0, 6);
    if (model.startsWith(u"Konica ")) model.remove(0, 7);
    // "Zoom" and "ZOOM" keep only their "Z".
    for (const QStringView zoom : {u"Zoom", u"ZOOM"}) {
        const qsizetype at = model.indexOf(zoom);
        // Keeps the "Z" at at and removes the three letters after it; each spelling is shortened
        // only at its first occurrence.
        if (at >= 0) model.remove(at + 1, 3);
    }
    // Only the first occurrence of each filler or prefix is removed: "Canon PowerShot S40" gives
    // "PowerShot S40".
    removeFirst(model, u"DIGITAL CAMERA", 14);
    removeFirst(model, u"Digital Camera ", 15);
    removeFirst(model, u"Canon ", 6);
    removeFirst(model, u"PENTAX ", 7);
    trimTrailingBlanks(model);
    return model;
}

QString FirmwareText(QString software)
{
    if (software.isEmpty()) return {};
    const qsizetype ver = software.indexOf(u"Ver");
    // Everything up to and including "Ver" is removed: "Firmware Ver1.00" leaves "1.00", which the
    // next steps turn into " [v1.00]".
    if (ver >= 0) software.remove(0, ver + 3);
    if (software.startsWith(u'V')) software[0] = u'v';
    if (!software.startsWith(u'v')) software.prepend(u'v');
    return QStringLiteral(" [") + software + u']';
}

QString NormaliseMaker(const QString& make)
{
    static const std::pair<QStringView, QStringView> forms[] = {
        {u"OLYMPUS", u"OLYMPUS"}, {u"NIKON", u"NIKON"},     {u"EASTMAN KODAK", u"KODAK"},
        {u"SANYO", u"SANYO"},     {u"Minolta", u"Minolta"}, {u"Asahi Optical", u"Asahi Optical"},
        {u"CASIO", u"CASIO"},     {u"Konica", u"Konica"},
    };
    QString maker = make;
    for (const auto& [prefix, shown] : forms) {
        // The first matching prefix replaces the whole name: "NIKON CORPORATION" gives "NIKON",
        // "EASTMAN KODAK COMPANY" gives "KODAK". A name that matches no prefix stays as written,
        // trimmed.
        if (make.startsWith(prefix)) {
            maker = shown.toString();
            break;
        }
    }
    trimTrailingBlanks(maker);
    return maker;
}

namespace {

// Picks the given 1-based character pairs of "yyyy:mm:dd hh:nn:ss" and
// joins them; a NUL ends the text as it ends a label's caption.
QString datePairs(const QByteArray& dateTime, std::initializer_list<int> starts, char separator)
{
    // Input shorter than 19 bytes gives an empty text instead of a partial one.
    if (dateTime.size() < 19) return {};
    QByteArray text;
    for (const int start : starts) {
        if (!text.isEmpty()) text += separator;
        text += dateTime.mid(start - 1, 2);
    }
    const qsizetype nul = text.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? text : text.left(nul));
}

}  // namespace

// From "2001:06:28 15:30:12", the pairs at 3, 6 and 9 give "01/06/28"; TimeText's pairs at 12, 15
// and 18 give "15:30:12".
QString DateText(const QByteArray& dateTime) { return datePairs(dateTime, {3, 6, 9}, '/'); }

QString TimeText(const QByteArray& dateTime) { return datePairs(dateTime, {12, 15, 18}, ':'); }

QString ApertureText(uint32_t numerator, uint32_t denominator)
{
    // 56/10 gives "F5.6 "; a zero divisor gives "F0.0 ".
    return u'F' + oneDecimal(quotientOrZero(numerator, denominator)) + u' ';
}

QString ExposureTimeText(uint32_t numerator, uint32_t denominator)
{
    // 0/n (cameras write it for an unknown time) has no reciprocal.
    if (denominator == 0 || numerator == 0) return {};
    // Under one second the text is a reciprocal: 10/1250 goes through rounded(125.0) to "1/125 ",
    // while a numerator of 1 uses the divisor as it stands.
    if (numerator < denominator) {
        const auto d = numerator == 1 ? std::optional<quint64>(denominator)
                                      : rounded(double(denominator) / numerator);
        return d ? QStringLiteral("1/") + QString::number(*d) + u' ' : QString();
    }
    // One second or more: 25/10 gives rounded(2.5) = 3, shown as "3 ".
    const auto n = denominator == 1 ? std::optional<quint64>(numerator)
                                    : rounded(double(numerator) / denominator);
    return n ? QString::number(*n) + u' ' : QString();
}

QString ShutterSpeedText(int32_t numerator, int32_t denominator)
{
    if (denominator <= 0) return {};
    const double tv = double(numerator) / denominator;
    // Refused before pow, where 2 to such a Tv would overflow.
    if (tv >= 1000) return {};
    // In APEX the time is 2^-Tv seconds, so speed is its reciprocal. Tv 664/100 gives about 99.7,
    // shown as "1/100 "; Tv -1 gives 0.5, shown as "2 ".
    const double speed = std::pow(2.0, tv);
    if (speed > 1) {
        const auto d = rounded(speed);
        return d ? QStringLiteral("1/") + QString::number(*d) + u' ' : QString();
    }
    // speed is 0 only when pow underflows for a very negative Tv, which gives no text.
    const auto n = speed > 0 ? rounded(1 / speed) : std::nullopt;
    return n ? QString::number(*n) + u' ' : QString();
}

QString IsoText(uint16_t iso) { return iso ? QStringLiteral("ISO") + QString::number(iso) : QString(); }

// Bit 0 of Flash is set when the flash fired.
QString FlashText(uint16_t flash) { return flash & 1 ? QStringLiteral("★") : QString(); }

QString BiasText(int32_t numerator, int32_t denominator)
{
    const double bias = quotientOrZero(numerator, denominator);
    // Only a positive bias gets a "+"; a negative one carries its own minus from QString::number,
    // and 0 gives "(0.0EV) ".
    return u'(' + (bias > 0 ? QStringLiteral("+") : QString()) + oneDecimal(bias) + QStringLiteral("EV) ");
}

QString FocalLengthText(uint32_t numerator, uint32_t denominator)
{
    return oneDecimal(quotientOrZero(numerator, denominator)) + QStringLiteral("mm ");
}

QString SharpnessText(uint16_t sharpness)
{
    // Values other than 1 and 2, including 0, give no text.
    switch (sharpness) {
    case 1: return QStringLiteral("Soft");
    case 2: return QStringLiteral("Hard");
    default: return {};
    }
}

}  // namespace ExifTexts
