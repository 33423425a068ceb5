// The number list of the Kvo dialogs, saving under a row or a new number,
// renumbering, and the unsaved-edits prompt.
#include "app/ViewerState.h"
#include "folders/PhotoList.h"
#include "kvo/KvoFile.h"
#include "kvo/KvoNumberList.h"
#include "kvo/KvoNames.h"
#include "kvo/KvoSaveCommands.h"
#include "platform/TextFile.h"
#include "support/Fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The exact bytes of a saved Kvo file that holds only a comment: CP932, with CRLF after every
// line. They serve as fixtures and for byte-for-byte comparison.
QByteArray KvoBytes(const QString& comment)
{
    KvoState s;
    s.Comment = comment;
    return TextFile::EncodeCp932(KvoLines(s).join("\r\n") + "\r\n");
}

class KvoSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write("photo.JPG", "jpeg");
        folder.write("other.jpg", "jpeg");
        s.CurrentFolder = s.DisplayedFolder = folder.path();
        s.PhotoFolderNo = 0;
        s.DisplayedFolderNo = 0;
        s.DisplayedPhoto = "photo.JPG";
        s.ImageWidth = 1600;
        s.ImageHeight = 1200;
        s.PhotoBrightness = 40;
        s.PhotoEdited = true;
        // The list is built after the folder fields are set, because IndexOf and the save checks
        // read PhotoList.
        BuildPhotoList(s);
    }
    KvoCommandHooks Hooks()
    {
        KvoCommandHooks h;
        // The hook really rebuilds the list, so index checks after a save can see the new file.
        h.RebuildPhotoList = [this] { BuildPhotoList(s), calls << "rebuild"; };
        h.RedrawStrip = [this] { calls << "strip"; };
        h.ShowFileNameLabels = [this](const QString& name) { calls << "labels " + name; };
        return h;
    }
    // Searches the 1-based PhotoList up to PhotoCount and returns 0 when the name is absent.
    int IndexOf(const QString& name) const
    {
        for (int i = 1; i <= s.PhotoCount; ++i)
            if (s.PhotoList[i].Name == name) return i;
        return 0;
    }

    TempFolder folder;
    ViewerState s;
    ScriptedDialogs dialogs;
    QStringList calls;
};

}  // namespace

TEST(KvoNumberList, RowsFollowTheExistingNumbers)
{
    struct Case {
        std::vector<int> existing;
        int count;
        int rows;
        QStringList head;  // rows 1.. that are checked
    };
    // Rows[0] is "(Default)". Each number up to KvoListCount gets a row, marked 空 when no file
    // exists, and rows are padded with " " to at least 21. For example, {1, 3, 25} gives 1 + 3 +
    // 17 fillers = 21 rows.
    const Case cases[] = {
        // 001, 003, 025 exist, no 019: 025 is not reached, the next new number is 004.
        {{1, 3, 25}, 3, 21, {"   001", "  空002", "   003", " "}},
        // 001 to 023 all exist: no fillers.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 23, 24, {"   001"}},
        // None: "(Default)" and twenty fillers.
        {{}, 0, 21, {" ", " "}},
        // Only 019: the free numbers below it are listed.
        {{19}, 19, 21, {"  空001"}},
    };
    for (const Case& c : cases) {
        TempFolder f;
        // The files use the lower-case "jpg" while the photo is "photo.JPG", and they are still
        // listed.
        for (int n : c.existing) f.write(QStringLiteral("photo_jpg-%1.kvo").arg(n, 3, 10, QChar('0')), "100\r\n");
        const KvoNumberList list = BuildKvoNumberList(f.path(), "photo.JPG");
        EXPECT_EQ(list.KvoListCount, c.count);
        EXPECT_EQ(list.Rows.size(), c.rows);
        EXPECT_EQ(list.Rows[0], "(Default)");
        EXPECT_EQ(list.Rows.mid(1, c.head.size()), c.head);
        EXPECT_EQ(list.StartRow, 0);
    }
}

TEST(KvoNumberList, ADisplayedKvoFileStartsAtItsNumberAndPreviewsComments)
{
    TempFolder f;
    f.write("photo_jpg-002.kvo", KvoBytes("二番目"));
    f.write("PHOTO_JPG.KVO", KvoBytes("既定"));
    const KvoNumberList list = BuildKvoNumberList(f.path(), "photo_JPG-002.kvo");
    // For a displayed Kvo file, the start row equals its number (here 2).
    EXPECT_EQ(list.StartRow, 2);
    EXPECT_EQ(list.Rows[1], "  空001");
    EXPECT_EQ(KvoPreviewComment(f.path(), "photo_JPG-002.kvo", 2), "二番目");
    EXPECT_EQ(KvoPreviewComment(f.path(), "photo_JPG-002.kvo", 0), "既定");  // found whatever its case
    EXPECT_EQ(KvoPreviewComment(f.path(), "photo_JPG-002.kvo", 1), "");
    // Written names: a Kvo file's base gets its extension in lower case.
    EXPECT_EQ(KvoTargetName("photo_JPG-002.kvo", 5, false), "photo_jpg-005.kvo");
    EXPECT_EQ(KvoTargetName("photo.JPG", 0, true), "photo_JPG.KVO");
}

TEST(KvoComment, MemoLinesJoinAndCutTo255BytesAndFixedFollowsTheDisplay)
{
    // Memo lines join with no separator. 200 two-byte kana are cut to 127 characters (254 bytes),
    // and 300 one-byte characters to 255.
    EXPECT_EQ(CommentFromMemo({"ab", "cd"}), "abcd");
    const QString kana(200, QChar(0x3042));  // two bytes each
    EXPECT_EQ(CommentFromMemo({kana}).size(), 127);
    EXPECT_EQ(CommentFromMemo({QString(300, QChar(0xFF76))}).size(), 255);  // half-width katakana: one byte
    ViewerState v;
    v.CommentPosition = 3;
    v.CommentDisplay = 1;
    // Unfixed gives 0. Fixed gives CommentPosition while comments are displayed, and -1 while they
    // are not.
    EXPECT_EQ(FixedCommentFor(v, false), 0);
    EXPECT_EQ(FixedCommentFor(v, true), 3);
    v.CommentDisplay = 0;
    EXPECT_EQ(FixedCommentFor(v, true), -1);
}

TEST_F(KvoSaveTest, SavingAsDefaultReplacesThePhotoInTheListAndFollowsIt)
{
    // Row 0 writes the default file with the given comment and fixed position, plus the viewer's
    // brightness of 40.
    ASSERT_TRUE(SaveKvoUnderRow(s, 0, "夕日", 2, Hooks()));
    EXPECT_EQ(s.DisplayedPhoto, "photo_JPG.kvo");
    EXPECT_FALSE(s.PhotoEdited);
    KvoState stored;
    ASSERT_TRUE(ReadKvoFile(folder.file("photo_JPG.kvo"), stored));
    EXPECT_EQ(stored.Comment, "夕日");
    EXPECT_EQ(stored.FixedComment, 2);
    EXPECT_EQ(stored.Brightness, 40);
    // The photo leaves the list, and both the current and displayed indexes point at the new Kvo
    // file.
    EXPECT_EQ(IndexOf("photo.JPG"), 0);
    EXPECT_EQ(s.CurrentPhoto, IndexOf("photo_JPG.kvo"));
    EXPECT_EQ(s.DisplayedIndex, s.CurrentPhoto);
    EXPECT_TRUE(calls.contains("strip"));
}

TEST_F(KvoSaveTest, ANewNumberFollowsTheListedOnes)
{
    folder.write("photo_jpg-001.kvo", KvoBytes("a"));
    folder.write("photo_jpg-003.kvo", KvoBytes("c"));
    const KvoNumberList list = BuildKvoNumberList(folder.path(), s.DisplayedPhoto);
    // With 001 and 003 listed, the new number is 004, named after the displayed photo's "JPG".
    ASSERT_TRUE(SaveKvoUnderNewNumber(s, list.KvoListCount, "", 0, Hooks()));
    EXPECT_EQ(s.DisplayedPhoto, "photo_JPG-004.kvo");
    EXPECT_TRUE(QFile::exists(folder.file("photo_JPG-004.kvo")));
    EXPECT_EQ(s.CurrentPhoto, IndexOf("photo_JPG-004.kvo"));
    EXPECT_TRUE(calls.contains("labels photo_JPG-004.kvo"));
}

TEST_F(KvoSaveTest, NoNumberFollowsTheNineHundredNinetyNinth)
{
    for (int n = 1; n <= 999; ++n)
        folder.write(QStringLiteral("photo_jpg-%1.kvo").arg(n, 3, 10, QChar(u'0')), KvoBytes("v"));
    // The bytes of 100 are kept, because a four-digit 1000 read as three digits would stand for
    // that file.
    const QByteArray hundredth = ReadAll(folder.file("photo_jpg-100.kvo"));
    const KvoNumberList list = BuildKvoNumberList(folder.path(), s.DisplayedPhoto);
    ASSERT_EQ(list.KvoListCount, 999);
    // 999 is the last number, so the save is refused with one message and nothing is written.
    EXPECT_FALSE(SaveKvoUnderNewNumber(s, list.KvoListCount, "千番目", 0, Hooks()));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].value(0), QStringLiteral("Kuvo形式ファイルの番号は、999までです。"));
    EXPECT_EQ(s.DisplayedPhoto, "photo.JPG");
    EXPECT_TRUE(FindFileNoCase(folder.path(), "photo_jpg-1000.kvo").isEmpty());
    EXPECT_EQ(ReadAll(folder.file("photo_jpg-100.kvo")), hundredth);
}

TEST_F(KvoSaveTest, AFailedOverwriteKeepsTheOldFileWholeAndTheEdits)
{
    folder.write("photo_jpg-001.kvo", KvoBytes("元のコメント"));
    const QByteArray before = ReadAll(folder.file("photo_jpg-001.kvo"));
    s.PhotoComment = QString(120, QChar(0x3042));
    bool saved = true;
    {
        // The size limit lasts only for this block. A 240-byte comment cannot fit in 20 bytes.
        FileSizeLimit full(20);  // the new file cannot be written out
        saved = SaveKvoUnderRow(s, 1, s.PhotoComment, 0, Hooks());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(folder.file("photo_jpg-001.kvo")), before);
    EXPECT_TRUE(s.PhotoEdited);
    EXPECT_EQ(s.DisplayedPhoto, "photo.JPG");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], KvoSaveErrorLines());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(KvoSaveTest, RenumberingMovesTheFileAndReplacesAConfirmedTarget)
{
    folder.write("photo_jpg-002.kvo", KvoBytes("two"));
    folder.write("photo_jpg-005.kvo", KvoBytes("five"));
    // The list is rebuilt so that IndexOf can find 005.
    BuildPhotoList(s);
    s.DisplayedPhoto = "photo_jpg-002.kvo";
    // The existing 005 is replaced by 002's content, 002 disappears, and the display follows the
    // new name.
    ASSERT_TRUE(RenumberKvoFile(s, "photo_jpg-005.kvo", Hooks()));
    EXPECT_FALSE(QFile::exists(folder.file("photo_jpg-002.kvo")));
    KvoState stored;
    ASSERT_TRUE(ReadKvoFile(folder.file("photo_jpg-005.kvo"), stored));
    EXPECT_EQ(stored.Comment, "two");
    EXPECT_EQ(s.DisplayedPhoto, "photo_jpg-005.kvo");
    EXPECT_EQ(s.CurrentPhoto, IndexOf("photo_jpg-005.kvo"));
    EXPECT_TRUE(s.IgnoreNextFolderChange);
}

TEST_F(KvoSaveTest, RenumberingAFileThatIsGoneReportsItAndChangesNothing)
{
    s.DisplayedPhoto = "photo_jpg-002.kvo";  // not on disk
    folder.write("photo_jpg-005.kvo", KvoBytes("five"));
    // The source is missing, so the call fails, 005 keeps its bytes, and the single message names
    // the target.
    EXPECT_FALSE(RenumberKvoFile(s, "photo_jpg-005.kvo", Hooks()));
    EXPECT_EQ(ReadAll(folder.file("photo_jpg-005.kvo")), KvoBytes("five"));
    EXPECT_EQ(s.DisplayedPhoto, "photo_jpg-002.kvo");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].contains("photo_jpg-005.kvo"));
}

TEST_F(KvoSaveTest, AskSaveEditsAnswers)
{
    // No: the edits are dropped, nothing is written, the index stays.
    dialogs.answers = {2};
    const int other = IndexOf("other.jpg");
    EXPECT_EQ(AskSaveEdits(s, other, Hooks()), other);
    EXPECT_FALSE(s.PhotoEdited);
    EXPECT_EQ(QDir(folder.path()).entryList({"*.kvo"}, QDir::Files).size(), 0);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][1], "photo.JPG");
    EXPECT_EQ(dialogs.shown[0][4], "Kuvo形式（.kvo）で保存しますか？");

    // Not edited: no question at all.
    EXPECT_EQ(AskSaveEdits(s, other, Hooks()), other);
    EXPECT_EQ(dialogs.shown.size(), 1);

    // Yes while stepping onto the photo itself: its default Kvo file takes its place.
    s.PhotoEdited = true;
    dialogs.answers = {1};
    // Yes while moving onto the photo itself: the default Kvo file replaces the photo, so the
    // returned index points at that file.
    const int index = AskSaveEdits(s, IndexOf("photo.JPG"), Hooks());
    EXPECT_EQ(s.PhotoList[index].Name, "photo_JPG.kvo");
    EXPECT_EQ(s.CurrentPhoto, index);
    EXPECT_FALSE(s.PhotoEdited);

    // A displayed Kvo file is offered for overwriting.
    s.PhotoEdited = true;
    s.PhotoComment = "上書き";
    dialogs.answers = {1};
    EXPECT_EQ(AskSaveEdits(s, 0, Hooks()), 0);
    EXPECT_EQ(dialogs.shown.last()[3], "編集されています。上書き保存しますか？");
    KvoState stored;
    ASSERT_TRUE(ReadKvoFile(folder.file("photo_JPG.kvo"), stored));
    EXPECT_EQ(stored.Comment, "上書き");
}

TEST_F(KvoSaveTest, AskSaveEditsStopsTheCallerWhenTheSaveFails)
{
    // Both a read-only folder and a zero size limit are used, so the write fails even for root.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    dialogs.answers = {1};
    int result = 0;
    {
        FileSizeLimit full(0);  // root ignores the folder's mode
        result = AskSaveEdits(s, IndexOf("other.jpg"), Hooks());
    }
    // Write permission is given back as soon as the call returns.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // -1 tells the caller to stop. The edits and the displayed photo stay as they were.
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(s.PhotoEdited);
    EXPECT_EQ(s.DisplayedPhoto, "photo.JPG");
}
