#include "favorites/FolderKeys.h"

#include "favorites/FavoritePaths.h"
#include "platform/Cp932Table.h"

#include <algorithm>

namespace {

constexpr char SeparatorByte = '\\';

// A CP932 byte that may begin a two-byte code, so the byte after it may
// be its second half: anything from 80 up but the half-width katakana.
bool mayLead(char c)
{
    const uchar b = uchar(c);
    return b >= 0x80 && (b < 0xA1 || b > 0xDF);
}

// Whether the part of a line after "folder\" has no name or surely holds
// another "\" (the key lies deeper): a 5C byte from `from` on that is not
// the second half of a two-byte code. In UTF-8 every 5C byte is one.
bool surelyOutside(QByteArrayView rest, bool utf8, qsizetype from)
{
    if (rest.isEmpty()) return true;
    for (qsizetype i = from; i < rest.size(); ++i) {
        if (rest[i] != SeparatorByte) continue;
        if (utf8 || i == 0 || !mayLead(rest[i - 1])) return true;
    }
    return false;
}

// Whether the key lies directly in the folder and has a name.
bool keyIsInFolder(QStringView key, QStringView folder)
{
    const qsizetype at = key.lastIndexOf(FavoritePath::Separator);
    const QStringView keyFolder = at < 0 ? QStringView() : key.left(at);
    return keyFolder == folder && at + 1 < key.size();
}

// Byte spellings of "folder\" (of nothing for the root); none when the
// bytes cannot be trusted to show it: a character without a code, or one
// the converter puts in place of bytes it cannot read, which other bytes
// could also have become.
std::vector<QByteArray> prefixSpellings(const TextLines& keys, const QString& folder)
{
    const QString prefix = folder.isEmpty() ? QString() : folder + FavoritePath::Separator;
    if (keys.IsUtf8()) return {prefix.toUtf8()};
    if (Cp932Table::Spellings(u"\\", 2) != std::vector<QByteArray>{QByteArray(1, SeparatorByte)}) return {};
    if (prefix.contains(QChar(0x1A))) return {};
    return Cp932Table::Spellings(prefix, 16);
}

}  // namespace

std::vector<FolderKey> KeysInFolder(const TextLines& keys, const QString& folder, int limit)
{
    std::vector<FolderKey> found;
    if (limit <= 0) return found;
    const auto take = [&](qsizetype line, QString key) {
        if (keyIsInFolder(key, folder)) found.push_back({int(line), std::move(key)});
        return int(found.size()) < limit;
    };
    const std::vector<QByteArray> spellings = keys.IsRaw() ? prefixSpellings(keys, folder) : std::vector<QByteArray>();
    if (spellings.empty()) {
        // Changed keys, or a folder the bytes cannot be trusted to show:
        // every key is decoded.
        if (!keys.IsRaw()) {
            const QStringList& all = keys.All();
            for (qsizetype i = 0; i < all.size(); ++i)
                if (!take(i, all[i])) break;
        } else {
            keys.ForEachRawLine([&](qsizetype line, QByteArrayView bytes) { return take(line, keys.Decode(bytes)); });
        }
        return found;
    }
    // A key lying deeper, or without a name, is passed over undecoded. In
    // the root a key may start with its "\": "\name" has the folder "".
    const qsizetype from = folder.isEmpty() ? 1 : 0;
    const auto look = [&](qsizetype line, QByteArrayView bytes) {
        const auto spelling = std::find_if(spellings.begin(), spellings.end(),
                                           [&](const QByteArray& s) { return bytes.startsWith(s); });
        if (spelling == spellings.end()) return true;
        if (surelyOutside(bytes.sliced(spelling->size()), keys.IsUtf8(), from)) return true;
        return take(line, keys.Decode(bytes));
    };
    if (folder.isEmpty()) {
        keys.ForEachRawLine(look);
        return found;
    }
    for (qsizetype line : keys.LinesStartingWith(spellings, keys.size()))
        if (!look(line, keys.RawLine(line))) break;
    return found;
}
