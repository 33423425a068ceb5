#include "platform/Cp932Table.h"
#include "platform/TextFile.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

namespace {

void expectSameAsConverter(const QByteArray& bytes)
{
    EXPECT_EQ(Cp932Table::Decode(bytes), Cp932Table::ConverterDecode(bytes)) << bytes.toHex(' ').constData();
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values) result.append(char(v));
    return result;
}

}  // namespace

// Every byte pair, alone and between ASCII letters: assigned codes, unassigned
// ones, lead bytes with bad trail bytes, single bytes side by side.
TEST(Cp932Table, EveryTwoByteCodeReadsAsTheConverterReadsIt)
{
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const char two[] = {char(lead), char(trail)};
            expectSameAsConverter(QByteArray(two, 2));
            const char framed[] = {'x', char(lead), char(trail), 'y'};
            expectSameAsConverter(QByteArray(framed, 4));
        }
        if (HasFailure()) return;  // one lead byte's worth of faults is enough to read
    }
}

TEST(Cp932Table, EveryByteAloneAndCutOffAtTheEnd)
{
    for (int b = 0; b < 256; ++b) {
        expectSameAsConverter(QByteArray(1, char(b)));
        expectSameAsConverter(QByteArray("\x8E\xCA") + char(b));  // "写" then the byte
    }
}

// Text made of real CP932 characters with stray bytes mixed in now and then.
TEST(Cp932Table, RandomTextReadsAsTheConverterReadsIt)
{
    std::mt19937 random(20261215);
    QList<QByteArray> characters;
    for (int lead : {0x81, 0x82, 0x83, 0x88, 0x8E, 0x90, 0x9F, 0xE0, 0xEA, 0xED, 0xFA, 0xFC})
        for (int trail = 0x40; trail <= 0xFC; trail += 7) characters << bytes({lead, trail});
    for (int b = 0x20; b < 0x7F; b += 3) characters << QByteArray(1, char(b));
    for (int b = 0xA1; b <= 0xDF; b += 5) characters << QByteArray(1, char(b));
    characters << "\r\n" << "\\";
    for (int round = 0; round < 2000; ++round) {
        QByteArray text;
        const int length = int(random() % 60);
        const bool stray = round % 4 == 0;
        for (int i = 0; i < length; ++i)
            text += stray && random() % 20 == 0 ? QByteArray(1, char(random() % 256)) : characters[random() % characters.size()];
        expectSameAsConverter(text);
    }
}

TEST(Cp932Table, ReadsJapaneseTextOfTheProgramsFiles)
{
    const QString text = QStringLiteral("お気に入り\\旅行\\写真0001.JPG\r\nｱｲｳ ～∥－―￠￡￢\r\n");
    EXPECT_EQ(Cp932Table::Decode(TextFile::EncodeCp932(text)), text);
    EXPECT_EQ(Cp932Table::Decode(QByteArray()), QString());
}

// The table itself reads ordinary text (no converter behind it), and leaves
// what the converter marks as unreadable to the converter.
TEST(Cp932Table, ReadsOrdinaryTextItselfAndLeavesFaultsToTheConverter)
{
    int codes = 0;
    for (int lead = 0; lead < 256; ++lead) {
        const bool leadByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        for (int trail = 0; trail < 256 && leadByte; ++trail) codes += Cp932Table::Reads(bytes({lead, trail}));
    }
    EXPECT_GT(codes, 7000) << "the double-byte codes the table holds";
    EXPECT_TRUE(Cp932Table::Reads(TextFile::EncodeCp932(QStringLiteral("フォルダ12\\写真・ｱｲｳ①㈱髙﨑.JPG\r\n"))));
    EXPECT_FALSE(Cp932Table::Reads(QByteArray("\x85\x40")));  // unassigned
    EXPECT_FALSE(Cp932Table::Reads(QByteArray("a\x82")));      // cut off
    EXPECT_FALSE(Cp932Table::Reads(QByteArray("\x81\x20")));  // no trail byte
}
