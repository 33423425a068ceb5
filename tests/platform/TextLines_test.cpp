#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every way to reach the lines gives what ReadLines gives: the count, each
// line on its own, all in order, a picked few, and the whole list.
void expectReadAsReadLines(const TextLines& lines, const QStringList& expected, const char* what)
{
    ASSERT_EQ(lines.size(), expected.size()) << what;
    ASSERT_TRUE(lines.IsRaw()) << what;
    for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(lines.Decode(lines.RawLine(i)), expected[i]) << what << " line " << i;
    QStringList visited;
    lines.ForEachRawLine([&](qsizetype i, QByteArrayView bytes) {
        EXPECT_EQ(i, visited.size()) << what;
        visited << lines.Decode(bytes);
        return true;
    });
    EXPECT_EQ(visited, expected) << what;
    std::vector<int> odd;
    for (int i = 1; i < expected.size(); i += 2) odd.push_back(i);
    QStringList picked = lines.Pick(odd);
    for (size_t k = 0; k < odd.size(); ++k) EXPECT_EQ(picked[qsizetype(k)], expected[odd[k]]) << what;
    EXPECT_EQ(lines.All(), expected) << what;
}

QByteArray hex(const QByteArray& bytes) { return bytes.toHex(' '); }

}  // namespace

// Line ends of every kind, byte order marks, CP932 and UTF-8, and lead
// bytes cut off by a line end or the end of the file.
TEST(TextLines, EveryLineReadsAsReadLinesReadsIt)
{
    const QByteArray texts[] = {
        "",
        "a",
        "a\r\n",
        "a\n\n",
        "\r\r\n",
        "a\rb\r\nc\nd",
        "\n",
        "\r",
        "a\r",
        "\r\n\r\n\r",
        "\xEF\xBB\xBF",                  // a byte order mark alone: no line
        "\xEF\xBB\xBF" "a\r\nb",
        "\xEF\xBB\xBF\xEF\xBB\xBFx\n",   // two marks are dropped
        "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBFx\n",  // the third is text
        "\x8E\xCA\x90\x5E\r\n\x83\x5C\\x\r\n",  // 写真, ソ\x: a 5C that is half of a code
        "\x82\r\n\x82\nb\x82\rc\x82",    // lead bytes cut off
        "\xEF\xBB\xBF\xE5\x86\x99\r\n\xE7\x9C\x9F",  // UTF-8 with a mark
        "\x81\xff\r\nok",                 // an invalid code
        "\xE1",                             // a lead byte alone: no line
        "a\r\xEF\xBB\xBF\r\xEF\xBB\xBF" "c",  // marks starting later lines are text
        "a\n\x82",
    };
    TempFolder dir;
    for (const QByteArray& text : texts) {
        const QStringList expected = TextFile::ReadLines(dir.write("a.txt", text));
        expectReadAsReadLines(TextLines::FromBytes(text), expected, hex(text).constData());
        bool ok = false;
        expectReadAsReadLines(TextLines::Read(dir.file("a.txt"), &ok), expected, hex(text).constData());
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_TRUE(TextLines::Read(dir.file("none.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

// A file read in pieces: a CR LF, a CR alone and a lead byte split between
// two pieces, and hundreds of the 2 KB chunks whose line counts are kept.
TEST(TextLines, LongFilesReadInPiecesCountEveryLine)
{
    std::mt19937 random(7);
    const QByteArray ends[] = {"\r\n", "\n", "\r"};
    const QByteArray bodies[] = {"", "a", "\x8E\xCA\x90\x5E", "folder\\name.jpg", "\x83\x5C"};
    for (qsizetype split : {qsizetype(256 * 1024 - 1), qsizetype(256 * 1024), qsizetype(256 * 1024 + 1)}) {
        QByteArray text;
        while (text.size() < 600 * 1024) {
            text += bodies[random() % 5];
            text += ends[random() % 10 == 0 ? 1 + random() % 2 : 0];
        }
        text[split - 1] = '\r';
        text[split] = '\n';
        text[2 * split] = '\r';
        text[3 * split / 2] = '\x82';
        TempFolder dir;
        const QString path = dir.write("a.txt", text);
        const QStringList expected = TextFile::ReadLines(path);
        ASSERT_GT(expected.size(), 10000);
        expectReadAsReadLines(TextLines::Read(path), expected, "pieces");
        expectReadAsReadLines(TextLines::FromBytes(text), expected, "bytes");
    }
}

TEST(TextLines, LinesStartingWithAPrefixAreFoundInOrder)
{
    std::mt19937 random(11);
    const QByteArray bodies[] = {"a\\1", "ab\\2", "a\\b\\3", "xa\\4", "\x83\x5C" "a\\5", "a"};
    for (const char* end : {"\r\n", "\n", "\r", "\r\n\r"}) {  // the last: some CRs alone
        QByteArray text;
        for (int i = 0; i < 5000; ++i) text += bodies[random() % 6] + end;
        const TextLines lines = TextLines::FromBytes(text);
        for (const std::vector<QByteArray>& prefixes :
             {std::vector<QByteArray>{"a\\"}, {"a\\", "ab\\"}, {"\x83\x5C"}, {"zz"}}) {
            std::vector<qsizetype> expected;
            for (qsizetype i = 0; i < lines.size(); ++i)
                for (const QByteArray& prefix : prefixes)
                    if (lines.RawLine(i).startsWith(prefix)) {
                        expected.push_back(i);
                        break;
                    }
            EXPECT_EQ(lines.LinesStartingWith(prefixes, lines.size()), expected) << hex(end).constData();
            const std::vector<qsizetype> first(expected.begin(), expected.begin() + std::min<size_t>(expected.size(), 3));
            EXPECT_EQ(lines.LinesStartingWith(prefixes, 3), first) << hex(end).constData();
        }
    }
}

TEST(TextLines, TheFirstChangeDecodesEveryLineOnce)
{
    TextLines lines = TextLines::FromBytes("\x8E\xCA\x90\x5E\r\nb\r\n");
    lines.Edit().append(QStringLiteral("c"));
    EXPECT_FALSE(lines.IsRaw());
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.All(), (QStringList{QStringLiteral("写真"), "b", "c"}));
    EXPECT_EQ(lines.Pick({2, 0, 5}), (QStringList{"c", QStringLiteral("写真"), QString()}));
    EXPECT_TRUE(lines.contains("b"));
}
