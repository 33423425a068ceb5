#include "platform/TextFile.h"
#include "support/Fixtures.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

#include <random>

TEST(TextFile, WritesCp932WithCrLf)
{
    TempFolder dir;
    const QString path = dir.file("a.txt");
    ASSERT_TRUE(TextFile::WriteLines(path, {QStringLiteral("あ"), QString(), QStringLiteral("x")}));
    EXPECT_EQ(ReadAll(path), QByteArray("\x82\xA0\r\n\r\nx\r\n"));
    EXPECT_EQ(TextFile::ReadLines(path), (QStringList{QStringLiteral("あ"), QString(), QStringLiteral("x")}));
}

TEST(TextFile, FallsBackToUtf8WhenCp932CannotHoldAName)
{
    TempFolder dir;
    const QString path = dir.file("a.txt");
    const QStringList lines = {QStringLiteral("/photos/Café"), QStringLiteral("写真")};
    ASSERT_TRUE(TextFile::WriteLines(path, lines));
    EXPECT_EQ(ReadAll(path), (lines.join("\r\n") + "\r\n").toUtf8());
    EXPECT_EQ(TextFile::ReadLines(path), lines);
}

// Text whose CP932 bytes happen to be valid UTF-8 would read back as other
// characters: it is written in UTF-8. Ordinary CP932 text stays CP932.
TEST(TextFile, TextWhoseCp932BytesReadAsUtf8IsWrittenInUtf8)
{
    TempFolder dir;
    const QString path = dir.file("a.txt");
    const QStringList ambiguous = {QStringLiteral("ﾂｱ.jpg")};  // C2 B1 in CP932: "±" in UTF-8
    ASSERT_TRUE(TextFile::WriteLines(path, ambiguous));
    EXPECT_EQ(ReadAll(path), QStringLiteral("ﾂｱ.jpg\r\n").toUtf8());
    EXPECT_EQ(TextFile::ReadLines(path), ambiguous);

    const QStringList plain = {QStringLiteral("ｱｲｳ写真.jpg")};
    ASSERT_TRUE(TextFile::WriteLines(path, plain));
    EXPECT_EQ(ReadAll(path), TextFile::EncodeCp932(plain[0] + "\r\n"));
    EXPECT_EQ(TextFile::ReadLines(path), plain);
}

TEST(TextFile, InputMethodCharactersAreStoredAsTheirCp932Forms)
{
    bool representable = false;
    // WAVE DASH, DOUBLE VERTICAL LINE, MINUS SIGN, EM DASH as typed on Linux.
    const QByteArray bytes = TextFile::EncodeCp932(QStringLiteral("\u301C\u2016\u2212\u2014"), &representable);
    EXPECT_TRUE(representable);
    EXPECT_EQ(bytes, QByteArray("\x81\x60\x81\x61\x81\x7C\x81\x5C"));
}

TEST(TextFile, ReadsCp932AndAnyLineEnd)
{
    TempFolder dir;
    const QString path = dir.write("a.txt", QByteArray("\x8E\xCA\x90\x5E\r\nb\nc\rd"));
    EXPECT_EQ(TextFile::ReadLines(path), (QStringList{QStringLiteral("写真"), "b", "c", "d"}));
    bool ok = true;
    EXPECT_TRUE(TextFile::ReadLines(dir.file("none.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(TextFile, LineEndsTable)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\r\r\n", {"", ""}},
        {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        {"\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFile::SplitLines(QString::fromLatin1(c.text)), c.lines) << QByteArray(c.text).toHex().constData();
}

// Lines read from a file share one buffer: each must still read as its own
// terminated string, and changing one must leave the others alone.
TEST(TextFile, LinesReadFromAFileAreIndependentStrings)
{
    TempFolder dir;
    const char* texts[] = {"a", "a\r\n", "a\n\n", "\r\r\n", "a\rb\r\nc\nd", "\n", "\x8E\xCA\x90\x5E\r\nxy\r\n\r\nz"};
    for (const char* text : texts) {
        const QString path = dir.write("a.txt", QByteArray(text));
        QStringList lines = TextFile::ReadLines(path);
        const QStringList expected = TextFile::SplitLines(TextFile::Decode(QByteArray(text)));
        ASSERT_EQ(lines, expected) << QByteArray(text).toHex().constData();
        for (const QString& line : lines) EXPECT_EQ(line.utf16()[line.size()], 0) << QByteArray(text).toHex().constData();
        if (lines.size() < 2) continue;
        lines[0].append(QStringLiteral("++"));
        lines[0][0] = u'#';
        EXPECT_EQ(lines.mid(1), expected.mid(1)) << QByteArray(text).toHex().constData();
        const QString last = lines.last();
        lines.clear();
        EXPECT_EQ(last + u'!', expected.last() + u'!');
    }
}

// Only strict UTF-8 is read as UTF-8; anything else is CP932.
TEST(TextFile, StrictUtf8OrCp932)
{
    const QByteArray utf8[] = {"abc", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80", "\xC2\xB1"};
    for (const QByteArray& bytes : utf8) EXPECT_EQ(TextFile::Decode(bytes), QString::fromUtf8(bytes)) << bytes.toHex().constData();
    EXPECT_EQ(TextFile::Decode("\xEF\xBB\xBFx"), "x");  // a byte-order mark is dropped
    const QByteArray notUtf8[] = {
        "\xC0\x80",          // overlong
        "\xE0\x80\x80",      // overlong
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\x80",              // a continuation byte alone
        "\xE3\x81",          // cut short
        "\x8E\xCA\x90\x5E",  // 写真 in CP932
    };
    QStringDecoder cp932("Shift_JIS");
    for (const QByteArray& bytes : notUtf8) {
        const QString expected = cp932.decode(bytes);
        EXPECT_EQ(TextFile::Decode(bytes), expected) << bytes.toHex().constData();
    }
}

TEST(TextFile, Cp932LengthsAndCuts)
{
    EXPECT_EQ(TextFile::Cp932Length(QStringLiteral("aｱあ")), 4);  // half-width kana is one byte
    EXPECT_EQ(TextFile::CutToCp932Bytes(QStringLiteral("aあい"), 4), QStringLiteral("aあ"));
    EXPECT_EQ(TextFile::CutToCp932Bytes(QStringLiteral("aあい"), 5), QStringLiteral("aあい"));
    EXPECT_EQ(TextFile::CutToCp932Bytes(QStringLiteral("あい"), 3), QStringLiteral("あ"));
}

// Every one-, two- and three-byte sequence, at the start of a block and
// across the boundary of two, and four-byte ones from a random walk: the
// check agrees with Qt's own strict UTF-8 check.
TEST(TextFile, Utf8CheckAgreesWithQtsOnEveryShortSequence)
{
    const auto bytes = [](std::initializer_list<int> values) {
        QByteArray result;
        for (int v : values) result.append(char(v));
        return result;
    };
    const auto check = [](const QByteArray& sequence) {
        for (int at : {0, 14, 15}) {
            QByteArray text(40, 'a');
            text.replace(at, sequence.size(), sequence);
            ASSERT_EQ(TextFile::IsValidUtf8(text), QByteArrayView(text).isValidUtf8()) << at << " " << sequence.toHex(' ').constData();
            ASSERT_EQ(TextFile::IsValidUtf8(text.left(at + sequence.size())), QByteArrayView(text.left(at + sequence.size())).isValidUtf8())
                << "at the end " << sequence.toHex(' ').constData();
        }
    };
    for (int a = 0x80; a < 0x100; ++a) {
        check(QByteArray(1, char(a)));
        for (int b = 0; b < 0x100; ++b) {
            check(bytes({a, b}));
            if (a < 0xE0 || a > 0xF4) continue;
            for (int c = 0x70; c < 0xD0; ++c) check(bytes({a, b, c}));
        }
    }
    std::mt19937 random(3);
    for (int k = 0; k < 200000; ++k) {
        const int lead = 0xF0 + int(random() % 6);
        check(bytes({lead, 0x70 + int(random() % 0x60), 0x70 + int(random() % 0x60), 0x70 + int(random() % 0x60)}));
    }
    const QByteArray japanese = QStringLiteral("フォルダ12\\写真345.JPG\r\n").toUtf8().repeated(50);
    EXPECT_TRUE(TextFile::IsValidUtf8(japanese));
    for (qsizetype cut = 0; cut < 40; ++cut) EXPECT_EQ(TextFile::IsValidUtf8(japanese.left(cut)), QByteArrayView(japanese.left(cut)).isValidUtf8());
}
