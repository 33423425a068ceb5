#include "platform/Cp932Table.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Cp932Table {

namespace {

constexpr char16_t Unknown = 0xFFFF;  // a noncharacter: never a converter result

struct Table {
    std::array<char16_t, 256> single{};       // byte -> character, or Unknown
    std::array<int, 256> row{};               // lead byte -> row in pairs, or -1
    std::vector<char16_t> pairs;              // row * 256 + trail -> character
    bool asciiKnown = false;                  // every byte below 80 is in single
};

// The converter's result for bytes on their own; null when it reports an
// error or gives a replacement character. A new decoder each time: the
// error flag outlives resetState().
QString alone(QByteArrayView bytes)
{
    QStringDecoder decoder("Shift_JIS");
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0xFFFD))) return {};
    return text;
}

// One byte is a character by itself when it reads the same alone and
// before an ASCII letter and before a double-byte character.
char16_t singleByte(uchar b)
{
    const char c = char(b);
    const QString own = alone(QByteArrayView(&c, 1));
    if (own.size() != 1 || own[0].unicode() == Unknown) return Unknown;
    const char beforeLetter[] = {c, 'A'};
    const char beforeWide[] = {c, '\x82', '\xA0'};  // "あ"
    if (alone(QByteArrayView(beforeLetter, 2)) != own + u'A') return Unknown;
    if (alone(QByteArrayView(beforeWide, 3)) != own + u'あ') return Unknown;
    return own[0].unicode();
}

// A two-byte code is kept when it gives one BMP character, also when an
// ASCII letter follows.
char16_t pair(uchar lead, uchar trail)
{
    const char bytes[] = {char(lead), char(trail), 'A'};
    const QString own = alone(QByteArrayView(bytes, 2));
    if (own.size() != 1 || own[0].isSurrogate() || own[0].unicode() == Unknown) return Unknown;
    if (alone(QByteArrayView(bytes, 3)) != own + u'A') return Unknown;
    return own[0].unicode();
}

// The trail bytes of CP932: 40-7E and 80-FC; others stay Unknown.
bool isTrail(int t) { return t >= 0x40 && t <= 0xFC && t != 0x7F; }

// Every code of one lead byte, read in one converter call as "code A code
// A …"; when the reading does not come back in that shape (a bad code ate
// a letter or gave two characters), each code is read alone.
void fillRow(uchar lead, char16_t* row)
{
    QByteArray codes;
    for (int t = 0; t < 256; ++t)
        if (isTrail(t)) codes.append(char(lead)).append(char(t)).append('A');
    QStringDecoder decoder("Shift_JIS");
    const QString read = decoder.decode(codes);
    bool shaped = read.size() * 3 == codes.size() * 2;
    for (qsizetype at = 1; shaped && at < read.size(); at += 2) shaped = read[at] == u'A';
    qsizetype at = 0;
    for (int t = 0; t < 256; ++t) {
        if (!isTrail(t)) continue;
        if (!shaped) {
            row[t] = pair(lead, uchar(t));
            continue;
        }
        const char16_t c = read[at].unicode();
        at += 2;
        // U+FFFD and U+001A are the converter's marks for a code it cannot read.
        row[t] = c == 0xFFFD || c == 0x1A || QChar::isSurrogate(c) ? Unknown : c;
    }
}

std::unique_ptr<Table> build()
{
    auto table = std::make_unique<Table>();
    if (!QStringDecoder("Shift_JIS").isValid()) {
        table->single.fill(Unknown);
        table->row.fill(-1);
        return table;
    }
    for (int b = 0; b < 256; ++b) {
        table->single[size_t(b)] = singleByte(uchar(b));
        table->row[size_t(b)] = -1;
        if (table->single[size_t(b)] != Unknown) continue;
        const size_t base = table->pairs.size();
        table->pairs.resize(base + 256, Unknown);
        fillRow(uchar(b), table->pairs.data() + base);
        if (std::any_of(table->pairs.begin() + qsizetype(base), table->pairs.end(), [](char16_t c) { return c != Unknown; }))
            table->row[size_t(b)] = int(base / 256);
        else
            table->pairs.resize(base);
    }
    table->asciiKnown = std::all_of(table->single.begin(), table->single.begin() + 0x80,
                                    [](char16_t c) { return c != Unknown; });
    return table;
}

const Table& table()
{
    static const std::unique_ptr<Table> built = build();  // thread-safe once
    return *built;
}

// Character -> its codes (one byte below 0x100, else lead * 256 + trail).
using Codes = std::unordered_map<char16_t, std::vector<uint16_t>>;

std::unique_ptr<Codes> buildCodes()
{
    const Table& t = table();
    auto codes = std::make_unique<Codes>();
    for (int b = 0; b < 256; ++b) {
        if (t.single[size_t(b)] != Unknown) (*codes)[t.single[size_t(b)]].push_back(uint16_t(b));
        if (t.row[size_t(b)] < 0) continue;
        const char16_t* row = t.pairs.data() + size_t(t.row[size_t(b)]) * 256;
        for (int trail = 0; trail < 256; ++trail)
            if (row[trail] != Unknown) (*codes)[row[trail]].push_back(uint16_t(b * 256 + trail));
    }
    return codes;
}

const Codes& codes()
{
    static const std::unique_ptr<Codes> built = buildCodes();
    return *built;
}

}  // namespace

std::vector<QByteArray> Spellings(QStringView text, int limit)
{
    std::vector<QByteArray> spellings{QByteArray()};
    for (QChar c : text) {
        const auto found = codes().find(c.unicode());
        if (found == codes().end() || spellings.size() * found->second.size() > size_t(limit)) return {};
        std::vector<QByteArray> longer;
        for (const QByteArray& start : spellings) {
            for (uint16_t code : found->second) {
                QByteArray spelling = start;
                if (code >= 0x100) spelling.append(char(code >> 8));
                spelling.append(char(code & 0xFF));
                longer.push_back(std::move(spelling));
            }
        }
        spellings = std::move(longer);
    }
    return spellings;
}

QString ConverterDecode(QByteArrayView bytes)
{
    QStringDecoder decoder("Shift_JIS");
    return decoder.decode(bytes);
}

bool Reads(QByteArrayView bytes)
{
    const Table& t = table();
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (t.single[p[i]] != Unknown) continue;
        const int row = t.row[p[i]];
        if (row < 0 || i + 1 == bytes.size() || t.pairs[size_t(row) * 256 + p[i + 1]] == Unknown) return false;
        ++i;
    }
    return true;
}

QString Decode(QByteArrayView bytes)
{
    const Table& t = table();
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const begin = out;
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII, eight bytes at a time where they allow it.
        while (t.asciiKnown && i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull) break;
            for (int k = 0; k < 8; ++k) out[k] = t.single[p[i + k]];
            out += 8;
            i += 8;
        }
        if (i == n) break;
        const char16_t one = t.single[p[i]];
        if (one != Unknown) {
            *out++ = one;
            ++i;
            continue;
        }
        const int row = t.row[p[i]];
        if (row < 0 || i + 1 == n) return ConverterDecode(bytes);
        const char16_t two = t.pairs[size_t(row) * 256 + p[i + 1]];
        if (two == Unknown) return ConverterDecode(bytes);
        *out++ = two;
        i += 2;
    }
    text.truncate(out - begin);
    return text;
}

}  // namespace Cp932Table
