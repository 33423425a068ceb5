/*
 * Checks how BuildPhotoList turns a folder, or a folder inside a zip archive, into the 1-based
 * photo list of a ViewerState. It covers which files count as photos, the name, date and Exif
 * orders read from either end, and companion .kvo files hiding their photo. It also checks the
 * position, displayed index and folder watch the build sets. Each test fills a temporary
 * PhotoFolder, sets folder, order and direction through build, and reads names back from entries 1
 * to PhotoCount. Archive listing and folder watching go through PhotoListHooks, which a fixture
 * replaces and resets after each test.
 */
#include "folders/DateKeys.h"
#include "folders/PhotoList.h"

#include "folders/ExifBytes.h"
#include "folders/FolderFixture.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

namespace {

// Entries run from 1 to PhotoCount and slot 0 is never read, so an empty list gives an empty
// result.
QStringList listed(const ViewerState& s)
{
    QStringList names;
    for (int i = 1; i <= s.PhotoCount; ++i) names << s.PhotoList[i].Name;
    return names;
}

// Takes the list by value so the expected ascending list stays intact; it gives the expectation
// for direction -1.
QStringList reversed(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

// Builds the list of folder in the given order, read from the left or right.
QStringList build(ViewerState& s, const QString& folder, int sortOrder, int direction)
{
    s.CurrentFolder = folder;
    // Orders used below: 1 is name, 2 is last-write time, 3 is Exif shooting date. Direction 1
    // reads the strip from the left, -1 from the right.
    s.SortOrder = uint8_t(sortOrder);
    s.StripDirection = direction;
    BuildPhotoList(s);
    return listed(s);
}

QDateTime at(int year, int month, int day, int h = 12, int m = 0, int sec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(h, m, sec));
}

// Only the original shooting date is set; the ExifBytes builders wrap it into JPEG or TIFF bytes.
ExifLayout dated(const char* date)
{
    ExifLayout layout;
    layout.dateTimeOriginal = date;
    return layout;
}

}  // namespace

// Name order must not depend on the user's locale for plain names, and must
// ignore case whatever the locale.
class NameOrder : public ::testing::TestWithParam<const char*> {
protected:
    // Each locale is made the default before the build, and the system locale is restored
    // afterwards so later tests see the usual one.
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(NameOrder, ListsPhotoFilesByNameInBothDirections)
{
    PhotoFolder f;
    for (const char* name : {"Cat.jpg", "apple.jpg", "Banana.bmp", "a10.jpg", "a9.tif", "x.JPEG2",
                             "dog.kvo", ".hidden.jpg", "notes.txt", "noext", "photo.png"})
        f.add(QString::fromLatin1(name));
    // A folder whose name looks like a photo must stay out of the list.
    QDir(f.path()).mkdir("album.jpg");
    ::symlink("Cat.jpg", QFile::encodeName(f.file("link.jpg")).constData());
    ::symlink("gone.jpg", QFile::encodeName(f.file("broken.jpg")).constData());

    // a10 comes before a9 because names compare character by character, and apple before Banana
    // because case is ignored. notes.txt, noext, photo.png, album.jpg and the dangling broken.jpg
    // are left out, while link.jpg, pointing at Cat.jpg, is kept.
    const QStringList ascending = {".hidden.jpg", "a10.jpg", "a9.tif",  "apple.jpg", "Banana.bmp",
                                   "Cat.jpg",     "dog.kvo", "link.jpg", "x.JPEG2"};
    ViewerState s;
    EXPECT_EQ(build(s, f.path(), 1, 1), ascending);
    // Reading from the left starts at entry 1; reading from the right starts at the last entry, 9
    // here.
    EXPECT_EQ(s.CurrentPhoto, 1);
    EXPECT_EQ(build(s, f.path(), 1, -1), reversed(ascending));
    EXPECT_EQ(s.CurrentPhoto, ascending.size());
    // Any order other than 2 and 3 is the name order.
    EXPECT_EQ(build(s, f.path(), 7, 1), ascending);
}

// C gives plain byte order, while the other two have their own collation rules; all three must
// give the same list.
INSTANTIATE_TEST_SUITE_P(Locales, NameOrder, ::testing::Values("C", "ja_JP", "en_US"));

TEST(PhotoList, DateOrderUsesLastWriteTimeThenName)
{
    PhotoFolder f;
    f.add("new.jpg", "x", at(2023, 1, 1));
    f.add("old.jpg", "x", at(2019, 12, 31, 23, 59, 59));
    f.add("b.jpg", "x", at(2021, 3, 4, 5, 6, 7));
    f.add("A.jpg", "x", at(2021, 3, 4, 5, 6, 7));
    ViewerState s;

    // A.jpg and b.jpg share one write time, so the tie goes by name ignoring case. Keys are the
    // write time as yyyyMMddhhmmss, e.g. 2019-12-31 23:59:59 gives 20191231235959.
    const QStringList ascending = {"old.jpg", "A.jpg", "b.jpg", "new.jpg"};
    EXPECT_EQ(build(s, f.path(), 2, 1), ascending);
    EXPECT_EQ(s.PhotoList[1].DateKey, "20191231235959");
    EXPECT_EQ(s.PhotoList[2].DateKey, "20210304050607");
    EXPECT_EQ(build(s, f.path(), 2, -1), reversed(ascending));
    EXPECT_EQ(s.PhotoList[4].DateKey, "20191231235959");  // the key moves with its entry
}

TEST(PhotoList, ExifOrderReadsShootingDatesAndPutsUndatedLast)
{
    PhotoFolder f;
    f.add("e1.jpg", ExifBytes::Jpeg(dated("2019:05:05 10:00:00")));
    f.add("e2.jpg", ExifBytes::Jpeg(dated("2021:01:01 00:00:00")));
    f.add("e3.jpg", ExifBytes::JfifFirst(dated("2000:01:01 00:00:00")));  // APP0 first: no key
    f.add("e4.tif", ExifBytes::Tiff(dated("2020:07:07 07:07:07")));
    f.add("e5.jpg", ExifBytes::Jpeg(dated("2018:02:02 02:02:02")));
    f.add("e5_jpg.kvo", "100\r\n");  // stands in for e5.jpg, sorts by its date
    f.add("E7.jpg", ExifBytes::Jpeg(dated("2019:05:05 10:00:00")));
    f.add("e6.jpg", ExifBytes::Jpeg(dated("2019:05:05 10:00:00")));
    ViewerState s;

    // e5_jpg.kvo takes e5.jpg's 2018 date and leads. e1, e6 and E7 share a date and fall back to
    // name order without case. e3 has no key and goes last, so it comes first when read from the
    // right.
    const QStringList ascending = {"e5_jpg.kvo", "e1.jpg", "e6.jpg", "E7.jpg", "e4.tif", "e2.jpg", "e3.jpg"};
    EXPECT_EQ(build(s, f.path(), 3, 1), ascending);
    EXPECT_EQ(build(s, f.path(), 3, -1), reversed(ascending));
}

TEST(PhotoList, DefaultCompanionHidesItsPhotoWhateverTheCase)
{
    PhotoFolder f;
    f.add("A.JPG");
    f.add("a_JPG.KVO");       // default companion of A.JPG, written in other cases
    f.add("B.jpeg");
    f.add("B_jpeg-001.kvo");  // a numbered file is an entry of its own
    f.add("C.tif");
    f.add("D.Jpeg2");
    f.add("d_jpeg2.kvo");     // the companion keeps the whole extension
    ViewerState s;
    // A.JPG and D.Jpeg2 are hidden because the companion name is the photo's base, an underscore,
    // its extension and .kvo, compared without case; B.jpeg and C.tif stay.
    EXPECT_EQ(build(s, f.path(), 1, 1),
              (QStringList{"a_JPG.KVO", "B.jpeg", "B_jpeg-001.kvo", "C.tif", "d_jpeg2.kvo"}));
}

// A Mac's "._" companions carry the photo's extension but are no photos;
// a real photo whose name starts with "._" is still one.
TEST(PhotoList, LeavesOutAppleDoubleCompanions)
{
    PhotoFolder f;
    f.add("IMG_0001.JPG");
    // Only the file beginning with this 16-byte header is dropped; one starting with other bytes,
    // or holding just the first two of them, is listed.
    f.add("._IMG_0001.JPG", QByteArray("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X", 16));
    f.add("._odd.jpg", "\xFF\xD8\xFF\xE0 a JPEG after all");
    f.add("._short.jpg", QByteArray("\x00\x05", 2));
    ViewerState s;
    // '.' sorts before letters, so both kept "._" files lead.
    EXPECT_EQ(build(s, f.path(), 1, 1).join(u'|').toStdString(), "._odd.jpg|._short.jpg|IMG_0001.JPG");
}

TEST(PhotoList, EmptyFolderGivesNoEntriesAndDirectionDependentPosition)
{
    PhotoFolder f;
    ViewerState s;
    // With no photos the position is 1 when reading from the left, and 0, the count, when reading
    // from the right.
    build(s, f.path(), 1, 1);
    EXPECT_EQ(s.PhotoCount, 0);
    EXPECT_EQ(s.CurrentPhoto, 1);
    build(s, f.path(), 1, -1);
    EXPECT_EQ(s.CurrentPhoto, 0);
}

TEST(PhotoList, NoFolderClearsTheListAndKeepsThePosition)
{
    PhotoFolder f;
    f.add("a.jpg");
    ViewerState s;
    build(s, f.path(), 1, 1);
    // A position set by hand shows that an empty folder path clears the entries but leaves
    // CurrentPhoto alone.
    s.CurrentPhoto = 5;
    build(s, QString(), 1, 1);
    EXPECT_EQ(s.PhotoCount, 0);
    EXPECT_TRUE(s.PhotoList[1].Name.isEmpty());
    EXPECT_EQ(s.CurrentPhoto, 5);
}

TEST(PhotoList, RebuildClearsEntryFieldsButKeepsThumbnailObjects)
{
    PhotoFolder f;
    f.add("only.jpg");
    ViewerState s;
    std::set<Dib*> thumbnails;
    // Three slots get stale values and a thumbnail each; only one photo will be listed, so two
    // slots fall past the new count.
    for (int i = 1; i <= 3; ++i) {
        PhotoEntry& e = s.PhotoList[i];
        e.Name = QStringLiteral("old%1.jpg").arg(i);
        e.DateKey = "20000101000000";
        e.ThumbLoaded = e.UnreadableMark = true;
        e.ThumbRotation = 255;
        e.ThumbImage = std::make_unique<Dib>();
        thumbnails.insert(e.ThumbImage.get());
    }
    s.PhotoCount = 3;

    build(s, f.path(), 1, 1);
    ASSERT_EQ(s.PhotoCount, 1);
    EXPECT_EQ(s.PhotoList[1].Name, "only.jpg");
    // Compared as sets: the same three thumbnail addresses must remain in slots 1 to 3, though not
    // necessarily in the same slots.
    std::set<Dib*> after;
    for (int i = 1; i <= 3; ++i) {
        const PhotoEntry& e = s.PhotoList[i];
        EXPECT_FALSE(e.ThumbLoaded);
        EXPECT_FALSE(e.UnreadableMark);
        EXPECT_EQ(e.ThumbRotation, 0);
        if (i > 1) {
            EXPECT_TRUE(e.Name.isEmpty() && e.DateKey.isEmpty());
        }
        after.insert(e.ThumbImage.get());
    }
    EXPECT_EQ(after, thumbnails);
}

TEST(PhotoList, RefindsTheDisplayedPhotoByNameIgnoringCase)
{
    PhotoFolder f;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) f.add(QString::fromLatin1(name));
    ViewerState s;
    // The displayed photo is looked up again only when DisplayedFolder is the listed folder. The
    // match ignores case, and reading from the right puts a.jpg at index 3.
    s.DisplayedFolder = f.path();
    s.DisplayedPhoto = "A.JPG";
    build(s, f.path(), 1, -1);
    EXPECT_EQ(s.DisplayedIndex, 3);

    // A name no longer listed sets the index to 0.
    s.DisplayedPhoto = "gone.jpg";
    build(s, f.path(), 1, 1);
    EXPECT_EQ(s.DisplayedIndex, 0);

    // A photo of another folder keeps its index; so does a one-photo list.
    s.DisplayedPhoto = "a.jpg";
    s.DisplayedFolder = "/elsewhere";
    s.DisplayedIndex = 2;
    build(s, f.path(), 1, 1);
    EXPECT_EQ(s.DisplayedIndex, 2);

    PhotoFolder single;
    single.add("z.jpg");
    s.DisplayedFolder = single.path();
    s.DisplayedPhoto = "y.jpg";
    // y.jpg is not among the photos of the displayed folder, so the index drops to 0 as it did for
    // gone.jpg.
    build(s, single.path(), 1, 1);
    EXPECT_EQ(s.DisplayedIndex, 0);
}

TEST(PhotoList, KeepsTheFirstTenThousandPhotosAndSaysSoOnce)
{
    PhotoFolder f;
    // Five-digit zero-padded names make name order follow the number, so p00000 comes first and
    // the last two fall past the limit.
    for (int i = 0; i < ViewerState::MaxPhotos + 2; ++i) f.add(QStringLiteral("p%1.jpg").arg(i, 5, 10, QChar(u'0')));
    ScriptedDialogs dialogs;
    ViewerState s;
    build(s, f.path(), 1, 1);
    EXPECT_EQ(s.PhotoCount, ViewerState::MaxPhotos);
    // One message for the whole folder, not one per photo left out.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], (QStringList{"フォルダ内に10000枚以上の写真があります。", "10000枚まで読み込めます。"}));

    // Exactly 10000 photos fit without a message.
    QFile::remove(f.file("p00000.jpg"));
    QFile::remove(f.file("p00001.jpg"));
    // With the first two files removed exactly MaxPhotos remain, which fits without a message, and
    // the list now starts at p00002.
    dialogs.shown.clear();
    build(s, f.path(), 1, 1);
    EXPECT_EQ(s.PhotoCount, ViewerState::MaxPhotos);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(s.PhotoList[1].Name, "p00002.jpg");
}

// A folder that exists but cannot be listed. Root reads every folder, so the
// build runs in a child process that has given up root.
TEST(PhotoListDeathTest, UnreadableFolderGivesAnEmptyList)
{
    PhotoFolder f;
    f.add("locked/a.jpg");
    ::chmod(QFile::encodeName(f.path()).constData(), 0711);
    ::chmod(QFile::encodeName(f.file("locked")).constData(), 0311);  // enter, not list
    // The chmod calls above set 0711 on the parent so a non-owner can reach locked, and 0311 on
    // locked, which allows entering but not listing.
    const QString folder = f.file("locked");
    // In the child, root first switches to another user and exits with 3 if it cannot. Exit 0
    // means an empty list with position 1, as for any empty folder read from the left.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
            ViewerState s;
            s.CurrentFolder = folder;
            BuildPhotoList(s);
            std::_Exit(s.PhotoCount == 0 && s.CurrentPhoto == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// Replaces the archive lister with one returning fixed names and recording the folder it was asked
// for; TearDown resets every hook for the tests that follow.
class ArchiveListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The archive file only has to exist; its members come from the hook.
        archive = f.add("trip.zip", "PK");
        PhotoListHooks().ListArchiveFolder = [this](const QString& folder) {
            askedFor = folder;
            return QStringList{"b.jpg", "A.JPG", "a_jpg.kvo", "c.txt", "C.bmp"};
        };
    }
    void TearDown() override { PhotoListHooks() = {}; }

    PhotoFolder f;
    QString archive;
    QString askedFor;
};

TEST_F(ArchiveListing, ListsMembersWithoutDatesSoDateOrderIsNameOrder)
{
    ViewerState s;
    const QString inside = archive + "/day1";
    // A.JPG is hidden by a_jpg.kvo and c.txt is no photo. Every member gets NoFileDate, so date
    // order falls back to names.
    EXPECT_EQ(build(s, inside, 2, 1), (QStringList{"a_jpg.kvo", "b.jpg", "C.bmp"}));
    // The hook receives the whole path, inner folder included.
    EXPECT_EQ(askedFor, inside);
    EXPECT_EQ(s.PhotoList[1].DateKey, DateKeys::NoFileDate);
    EXPECT_EQ(build(s, inside, 2, -1), (QStringList{"C.bmp", "b.jpg", "a_jpg.kvo"}));

    // Without unzip support nothing is listed, even though the hook would answer.
    s.UnzipAvailable = false;
    EXPECT_TRUE(build(s, inside, 1, 1).isEmpty());
}

TEST_F(ArchiveListing, WatchesThePhotoFolderOrTheFolderHoldingTheArchive)
{
    QString watched;
    PhotoListHooks().WatchFolder = [&](const QString& folder) { watched = folder; };
    ViewerState s;
    QDir(f.path()).mkdir("sub");

    // With photo folder 2 set, building a sub-folder watches photo folder 2 and marks the watch
    // active.
    s.PhotoFolderNo = 2;
    s.PhotoFolderPath[2] = f.path();
    build(s, f.file("sub"), 1, 1);
    EXPECT_EQ(watched, f.path());
    EXPECT_TRUE(s.FolderWatchActive);

    // With no photo folder, the listed folder itself is watched.
    s.PhotoFolderNo = 0;
    build(s, f.file("sub"), 1, 1);
    EXPECT_EQ(watched, f.file("sub"));

    // A folder inside an archive is watched through the folder holding the archive.
    build(s, archive + "/day1", 1, 1);
    EXPECT_EQ(watched, f.path());

    s.PhotoFolderNo = 1;
    s.PhotoFolderPath[1] = "/";  // a whole drive: only the listed folder
    build(s, f.file("sub"), 1, 1);
    EXPECT_EQ(watched, f.file("sub"));
}
