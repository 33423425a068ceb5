#pragma once
// CP932 decoding through a table read once from the system's Shift_JIS
// converter: the same characters the converter gives, without a converter
// call per file. Bytes the table does not hold (unassigned codes, a lead
// byte cut off at the end, anything the converter reports as an error) send
// the whole text to the converter itself, so results never differ from it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

namespace Cp932Table {

// Decodes CP932 bytes.
QString Decode(QByteArrayView bytes);

// Whether the table reads all of the bytes by itself, without the converter.
bool Reads(QByteArrayView bytes);

// Every spelling in bytes that Decode reads back as the text (some
// characters have two or three codes, ED40 and FA5C say), at most `limit`
// of them; none when a character has no code or there would be more.
std::vector<QByteArray> Spellings(QStringView text, int limit);

// The system converter's own decode of the bytes (what Decode equals).
QString ConverterDecode(QByteArrayView bytes);

}  // namespace Cp932Table
