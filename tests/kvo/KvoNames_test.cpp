/*
 * Tests for the names that tie a photo to its Kvo files. "name.ext" becomes "name_ext.kvo", or
 * "name_ext-NNN.kvo" with a three-digit number. Functions map those names back, collect the Kvo
 * files of one photo in a folder, find files whatever their case, split names into label texts,
 * and move companion names onto a newly picked photo.
 */
#include "kvo/KvoNames.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Reads the literal as UTF-8, so the non-ASCII cases compare as text.
QString S(const char* text) { return QString::fromUtf8(text); }

// Paths below the folder, for comparing CollectKvoFiles results.
QStringList Under(const TempFolder& dir, const QStringList& names)
{
    QStringList paths;
    // CollectKvoFiles returns full paths joined with '/', so the expected names get the same
    // prefix.
    for (const QString& name : names) paths << dir.path() + u'/' + name;
    return paths;
}

}  // namespace

TEST(KvoNames, KvoToPhotoNameUsesTheLastUnderscore)
{
    // Only the last underscore separates base from extension, and "-NNN" and the .kvo extension in
    // any case are dropped. Names with no underscore, or not ending in .kvo, come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"dir/IMG_0001_JPG-002.kvo", "dir/IMG_0001.JPG"},
        {"trip_jpg.kvo", "trip.jpg"},
        {"/a/b/photo_JPG.KVO", "/a/b/photo.JPG"},
        {"/x/my_trip_jpeg-120.kvo", "/x/my_trip.jpeg"},
        {"/x/nounderscore.kvo", "/x/nounderscore.kvo"},
        {"/x/photo_jpg.jpg", "/x/photo_jpg.jpg"},
        {"/x/写真_jpg-001.kvo", "/x/写真.jpg"},
    };
    for (const auto& [kvo, photo] : cases) EXPECT_EQ(KvoToPhotoName(S(kvo)), S(photo)) << kvo;
}

TEST(KvoNames, KvoNumberReadsTheDigitsAfterTheLastDash)
{
    // A number of four digits is no Kvo number: read as its first three it
    // would stand for (and overwrite) another file.
    const std::pair<const char*, int> cases[] = {
        {"photo_jpg.kvo", 0}, {"photo_jpg-001.kvo", 1}, {"dir/photo_JPG-042.KVO", 42},
        {"photo_jpg-999.kvo", 999}, {"my-photo_jpg.kvo", 0}, {"photo.jpg", 0},
        {"photo_jpg-abc.kvo", 0}, {"photo_jpg-1234.kvo", 0}, {"photo_jpg-1000.kvo", 0},
        {"photo_jpg-100.kvo", 100}, {"photo_jpg-002.bmp", 0},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(KvoNumber(S(name)), number) << name;
}

TEST(KvoNames, FileNamesKeepTheExtensionCaseAndMapBack)
{
    // The photo's extension keeps its case in the base, the number is padded to three digits, and
    // the third argument writes ".KVO" in upper case.
    EXPECT_EQ(KvoFileName("photo.JPG", 0), "photo_JPG.kvo");
    EXPECT_EQ(KvoFileName("photo.JPG", 1), "photo_JPG-001.kvo");
    EXPECT_EQ(KvoFileName("photo.JPG", 42, true), "photo_JPG-042.KVO");
    EXPECT_EQ(KvoFileName("photo.jpg", 120), "photo_jpg-120.kvo");
    // Round trip: names that already contain underscores still map back, and number 0 means the
    // name has no suffix.
    for (const char* photo : {"IMG_0001.JPG", "trip.jpeg", "a_b_c.tif"})
        for (int n : {0, 7, 999}) {
            const QString name = KvoFileName(S(photo), n);
            EXPECT_EQ(KvoToPhotoName(name), S(photo)) << photo << n;
            EXPECT_EQ(KvoNumber(name), n) << photo << n;
        }
}

TEST(KvoNames, CollectFindsAnyCaseAndStopsAtAGapAtNineteen)
{
    TempFolder dir;
    dir.write("photo.JPG", "x");
    // The default file uses the photo's upper-case extension, while the numbered ones use lower
    // case, and number 3 also has ".KVO". All of them must be found.
    dir.write("photo_JPG.kvo", "x");  // written with the photo's case
    QStringList expected{"photo_JPG.kvo"};
    for (int n = 1; n <= 18; ++n) {
        const QString name = KvoFileName("photo.jpg", n, n == 3);
        dir.write(name, "x");
        expected << name;
    }
    dir.write("photo_jpg-020.kvo", "x");
    dir.write("other_jpg-001.kvo", "x");

    // With no 019, the search stops, so 020 is left out. The default file comes first, then the
    // numbers in ascending order. Another photo's files are never included.
    EXPECT_EQ(CollectKvoFiles(dir.file("photo.JPG")), Under(dir, expected));
    // Starting from one of the photo's Kvo files gives the same list as starting from the photo.
    EXPECT_EQ(CollectKvoFiles(dir.file("photo_JPG-005.kvo")), Under(dir, expected));

    // With 019 present, numbers beyond it are found across other gaps.
    dir.write("photo_jpg-019.kvo", "x");
    dir.write("photo_jpg-500.kvo", "x");
    expected << "photo_jpg-019.kvo" << "photo_jpg-020.kvo" << "photo_jpg-500.kvo";
    // Once 019 exists, 020 and 500 are found despite the gap between 021 and 499.
    EXPECT_EQ(CollectKvoFiles(dir.file("photo.JPG")), Under(dir, expected));
    // A name with no Kvo files gives an empty list, even though that photo does not exist either.
    EXPECT_TRUE(CollectKvoFiles(dir.file("none.jpg")).isEmpty());
}

TEST(KvoNames, ExistingBasePhotoIsFoundWhateverItsCase)
{
    TempFolder dir;
    dir.write("photo.JPG", "x");
    EXPECT_EQ(ExistingBasePhoto(dir.file("photo_jpg-002.kvo")), dir.file("photo.JPG"));
    EXPECT_EQ(ExistingBasePhoto(dir.file("photo_JPG.kvo")), dir.file("photo.JPG"));
    EXPECT_TRUE(ExistingBasePhoto(dir.file("gone_jpg.kvo")).isEmpty());
    // The match ignores case but must cover the whole name, so "photo" does not find "photo.JPG".
    EXPECT_EQ(FindFileNoCase(dir.path(), "PHOTO.jpg"), dir.file("photo.JPG"));
    EXPECT_TRUE(FindFileNoCase(dir.path(), "photo").isEmpty());
}

TEST(KvoNames, FileNameLabels)
{
    struct Case { const char* name; const char* file; const char* ext; };
    // A photo name splits at its last dot, with the dot kept in the extension. A Kvo name splits
    // at its last underscore, with the underscore dropped and the number and .kvo kept.
    // "plain.kvo" has no underscore and splits at the dot. The hint is the name without its
    // folder.
    const Case cases[] = {
        {"/d/IMG_0001.JPG", "IMG_0001", ".JPG"},
        {"IMG_0001_JPG-002.kvo", "IMG_0001", "JPG-002.kvo"},
        {"trip_jpg.KVO", "trip", "jpg.KVO"},
        {"plain.kvo", "plain", ".kvo"},
        {"README", "README", ""},
    };
    for (const Case& c : cases) {
        const FileNameLabels labels = FileNameLabelTexts(S(c.name));
        EXPECT_EQ(labels.FileNameLbl, S(c.file)) << c.name;
        EXPECT_EQ(labels.ExtNameLbl, S(c.ext)) << c.name;
        EXPECT_EQ(labels.Hint, S(c.name).mid(S(c.name).lastIndexOf('/') + 1)) << c.name;
    }
}

TEST(KvoNames, RelocatedCompanionsFollowThePickedPhoto)
{
    // The number is kept, and the base, extension case and folder come from the newly picked
    // photo.
    EXPECT_EQ(RelocatedKvoPath("/old/photo_jpg-002.kvo", "photo.jpg", "/new/Renamed.JPEG"),
              "/new/Renamed_JPEG-002.kvo");
    EXPECT_EQ(RelocatedKvoPath("/old/photo_jpg.kvo", "photo.jpg", "/new/b.tif"), "/new/b_tif.kvo");
}
