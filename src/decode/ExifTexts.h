#pragma once
// The texts of the photo-information panel made from single Exif values:
// file size, model and maker names, firmware version and the shooting data.
// A value that cannot be shown (a zero divisor, an exposure too long or too
// short to write as a whole number) gives an empty text.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace ExifTexts {

// "[2730KB]", right-aligned by one leading blank per missing digit up to four.
QString FileSizeText(qint64 bytes);

// Raw text bytes of a tag: cut at the first NUL, trailing blanks and control
// characters removed, decoded as UTF-8 when valid, else as CP932.
QString TagText(const QByteArray& bytes);

// Model name without maker prefixes and "DIGITAL CAMERA" filler; "Zoom"
// shortened to "Z".
QString ShortenModel(QString model);
// " [v1.00]" from "Ver1.00", "V1.00" or "1.00"; empty for an empty text.
QString FirmwareText(QString software);
// Maker names as cameras spell them reduced to the short form.
QString NormaliseMaker(const QString& make);

// "yy/mm/dd" and "hh:nn:ss" from the 19 bytes "yyyy:mm:dd hh:nn:ss".
QString DateText(const QByteArray& dateTime);
QString TimeText(const QByteArray& dateTime);

QString ApertureText(uint32_t numerator, uint32_t denominator);      // "F5.6 "
QString ExposureTimeText(uint32_t numerator, uint32_t denominator);  // "1/100 ", "2 "
QString ShutterSpeedText(int32_t numerator, int32_t denominator);    // from APEX Tv
QString IsoText(uint16_t iso);                                       // "ISO200"
QString FlashText(uint16_t flash);                                   // "★" when fired
QString BiasText(int32_t numerator, int32_t denominator);            // "(+0.3EV) "
QString FocalLengthText(uint32_t numerator, uint32_t denominator);   // "5.6mm "
QString SharpnessText(uint16_t sharpness);                           // "Soft", "Hard"

}  // namespace ExifTexts
