// libFuzzer target of the text file reader: the CP932 table must read every
// input exactly as the system converter does, and lines read from a file
// (which share one decoded buffer) must equal the lines split from the
// text, each terminated and independent of the others.
#include "FuzzInput.h"

#include "platform/Cp932Table.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    if (Cp932Table::Decode(bytes) != Cp932Table::ConverterDecode(bytes)) std::abort();

    static FuzzFile file;
    bool ok = false;
    QStringList lines = TextFile::ReadLines(file.Hold(data, size), &ok);
    if (!ok || lines != TextFile::SplitLines(TextFile::Decode(bytes))) std::abort();
    for (const QString& line : lines)
        if (line.utf16()[line.size()] != 0) std::abort();
    if (lines.size() >= 2) {
        const QString second = lines[1];
        lines[0].append(QStringLiteral("追加"));
        if (lines[1] != second || lines[1].utf16()[lines[1].size()] != 0) std::abort();
    }
    return 0;
}
