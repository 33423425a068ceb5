// libFuzzer target of the text file reader: the CP932 table must read every
// input exactly as the system converter does, the UTF-8 check must agree
// with Qt's, and lines read from a file (which share one decoded buffer)
// must equal the lines split from the text, each terminated and independent
// of the others. Lines kept as bytes read line by line as the whole text
// reads, and a folder's keys found by their bytes are the keys found by
// decoding every line.
#include "FuzzInput.h"

#include "favorites/FavoritePaths.h"
#include "favorites/FolderKeys.h"
#include "platform/Cp932Table.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"

namespace {

void checkRawLines(const TextLines& raw, const QStringList& lines)
{
    if (raw.size() != lines.size()) std::abort();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (raw.Decode(raw.RawLine(i)) != lines[i]) std::abort();
}

void checkFolderKeys(const TextLines& raw, const QStringList& lines, const QString& folder)
{
    std::vector<int> expected;
    for (int i = 0; i < lines.size(); ++i)
        if (FavoritePath::FolderOf(lines[i]) == folder && !FavoritePath::NameOf(lines[i]).isEmpty()) expected.push_back(i);
    const std::vector<FolderKey> found = KeysInFolder(raw, folder, int(lines.size()) + 1);
    if (found.size() != expected.size()) std::abort();
    for (size_t k = 0; k < found.size(); ++k)
        if (found[k].Line != expected[k] || found[k].Key != lines[expected[k]]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    if (Cp932Table::Decode(bytes) != Cp932Table::ConverterDecode(bytes)) std::abort();
    if (TextFile::IsValidUtf8(bytes) != QByteArrayView(bytes).isValidUtf8()) std::abort();

    static FuzzFile file;
    bool ok = false;
    QStringList lines = TextFile::ReadLines(file.Hold(data, size), &ok);
    if (!ok || lines != TextFile::SplitLines(TextFile::Decode(bytes))) std::abort();
    for (const QString& line : lines)
        if (line.utf16()[line.size()] != 0) std::abort();
    const TextLines raw = TextLines::FromBytes(bytes);
    checkRawLines(raw, lines);
    checkRawLines(TextLines::Read(file.Hold(data, size)), lines);
    checkFolderKeys(raw, lines, QString());
    if (!lines.isEmpty()) {
        checkFolderKeys(raw, lines, FavoritePath::FolderOf(lines.first()));
        checkFolderKeys(raw, lines, FavoritePath::FolderOf(lines.last()));
    }

    if (lines.size() >= 2) {
        const QString second = lines[1];
        lines[0].append(QStringLiteral("追加"));
        if (lines[1] != second || lines[1].utf16()[lines[1].size()] != 0) std::abort();
    }
    return 0;
}
