#include "favorites/FavoritePaths.h"
#include "favorites/FolderKeys.h"
#include "platform/Cp932Table.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace {

// The plain reading: every key decoded, its folder compared.
std::vector<int> decodedLinesIn(const QByteArray& bytes, const QString& folder)
{
    std::vector<int> lines;
    const QStringList keys = TextFile::DecodeLines(bytes);
    for (int i = 0; i < keys.size(); ++i)
        if (FavoritePath::FolderOf(keys[i]) == folder && !FavoritePath::NameOf(keys[i]).isEmpty()) lines.push_back(i);
    return lines;
}

QByteArray cp932(const QStringList& keys) { return TextFile::EncodeCp932(keys.join("\r\n") + "\r\n"); }

}  // namespace

TEST(Cp932Spellings, EveryCodeOfACharacterIsASpelling)
{
    const std::vector<QByteArray> kanji = Cp932Table::Spellings(u"纊", 8);  // NEC-selected ED40, IBM FA5C
    ASSERT_GE(kanji.size(), 2u);
    for (const QByteArray& s : kanji) EXPECT_EQ(Cp932Table::Decode(s), QStringLiteral("纊")) << s.toHex().constData();
    EXPECT_EQ(Cp932Table::Spellings(u"a\\", 8), std::vector<QByteArray>{"a\\"});
    EXPECT_TRUE(Cp932Table::Spellings(u"纊纊纊纊", 8).empty());  // more than the limit
    EXPECT_TRUE(Cp932Table::Spellings(u"a\uFFFD", 8).empty());   // no code
}

// The keys found by their bytes are the keys the plain reading finds, in
// file order, for folders whose bytes are tricky.
TEST(FolderKeys, FoundByBytesAsByDecodingEveryKey)
{
    const QStringList keys = {
        QStringLiteral("ソ\\表.jpg"),      // 835C and 955C: second halves that look like "\"
        QStringLiteral("ソ\\ソ\\x.jpg"),
        QStringLiteral("root.jpg"),
        QStringLiteral("\\lead.jpg"),        // in the root: its folder is ""
        QStringLiteral("\\\\two.jpg"),
        QStringLiteral("ソ\\"),              // no name
        QStringLiteral("ソ表\\y.jpg"),
        QStringLiteral("旅行\\a.jpg"),
        QStringLiteral("旅行\\2024\\b.jpg"),
        QStringLiteral("旅行2\\c.jpg"),
        QStringLiteral("能"),                // 945C alone in the root
        QString(),
        QStringLiteral("纊\\k.jpg"),
    };
    QByteArray bytes = cp932(keys);
    QByteArray nec = bytes;
    nec.replace(TextFile::EncodeCp932(QStringLiteral("纊")), QByteArray("\xED\x40"));  // the other code of 纊
    QByteArray ibm = bytes;
    ibm.replace(TextFile::EncodeCp932(QStringLiteral("纊")), QByteArray("\xFA\x5C"));
    const QByteArray utf8 = (keys.join("\n") + "\n").toUtf8();
    const QByteArray files[] = {bytes, nec, ibm, utf8, "\xEF\xBB\xBF\xEF\xBB\xBF\\x.jpg\n" + utf8,  // two marks dropped
                                "\xEF\xBB\xBF\xEF\xBB\xBF" + utf8, cp932(keys).replace("\r\n", "\r"),
                                cp932(keys) + "a\\\x81\xff.jpg\r\n"};
    const QString folders[] = {QString(), QStringLiteral("ソ"), QStringLiteral("ソ\\ソ"), QStringLiteral("旅行"),
                               QStringLiteral("\\"), QStringLiteral("纊"), QStringLiteral("a"), QStringLiteral("無い")};
    for (const QByteArray& file : files) {
        const TextLines lines = TextLines::FromBytes(file);
        for (const QString& folder : folders) {
            std::vector<int> found;
            for (const FolderKey& k : KeysInFolder(lines, folder, 1000)) {
                found.push_back(k.Line);
                EXPECT_EQ(k.Key, TextFile::DecodeLines(file).value(k.Line));
            }
            EXPECT_EQ(found, decodedLinesIn(file, folder)) << folder.toStdString() << " in " << file.toHex(' ').constData();
        }
    }
    EXPECT_EQ(KeysInFolder(TextLines::FromBytes(bytes), QStringLiteral("纊"), 1).size(), 1u);
}

// A folder name holding the converter's mark for unreadable bytes cannot
// be looked for by bytes: every key is decoded.
TEST(FolderKeys, AFolderOfUnreadableBytesIsFoundByDecoding)
{
    const QByteArray file = "a\x81\xff\\x.jpg\r\na\\y.jpg\r\n";
    const QString folder = FavoritePath::FolderOf(TextFile::DecodeLines(file).first());
    std::vector<FolderKey> found = KeysInFolder(TextLines::FromBytes(file), folder, 10);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Line, 0);
    TextLines changed = TextLines::FromBytes(file);
    changed.Edit();
    EXPECT_EQ(KeysInFolder(changed, "a", 10).front().Line, 1);
}
