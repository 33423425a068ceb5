// Photos recorded turned or mirrored by the camera show upright in the view
// and in the thumbnail; the user's turns are remembered relative to the
// camera's orientation.
#include "app/ViewerState.h"
#include "decode/JpegCodec.h"
#include "display/AdjustCommands.h"
#include "display/CameraOrientation.h"
#include "display/DisplayState.h"
#include "display/OpenSequence.h"
#include "display/PhotoInfo.h"
#include "display/Render.h"
#include "display/ZoomCommands.h"
#include "folders/PhotoList.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbCacheRead.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Four flat quadrants (red, green / blue, white): every turn and every
// mirror of it looks different.
Dib Quadrants(int width, int height)
{
    // Each right and bottom quadrant takes the remainder (width - width / 2), so odd sizes are
    // still covered to the last pixel. For example, a width of 5 gives 2 columns on the left and 3
    // on the right.
    Dib picture(width, height);
    picture.FillRect(0, 0, width / 2, height / 2, 255, 0, 0);
    picture.FillRect(width / 2, 0, width - width / 2, height / 2, 0, 255, 0);
    picture.FillRect(0, height / 2, width / 2, height - height / 2, 0, 0, 255);
    picture.FillRect(width / 2, height / 2, width - width / 2, height - height / 2, 255, 255, 255);
    return picture;
}

// What a viewer shows for a stored picture with this Orientation, straight
// from the meaning of the values (where the stored row 0 and column 0 go).
Dib Shown(const Dib& stored, int orientation)
{
    // Values 5 to 8 put stored rows across, so the shown picture swaps width and height. For a 128
    // x 96 stored picture this gives 96 x 128.
    const int w = stored.Width(), h = stored.Height();
    const bool across = orientation >= 5;
    Dib shown(across ? h : w, across ? w : h);
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
            // Value 1, and any value outside 2 to 8, reads each pixel from the same place.
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y, sy = x; break;
            // For value 6, shown (x, y) reads stored (y, h - 1 - x). With h = 96, shown (0, 0)
            // takes stored (0, 95), so the bottom-left stored pixel lands top-left.
            case 6: sx = y, sy = h - 1 - x; break;
            case 7: sx = w - 1 - y, sy = h - 1 - x; break;
            case 8: sx = w - 1 - y, sy = x; break;
            default: break;
            }
            // Pixels are copied as 3 bytes each, so both pictures must be 3-byte-per-pixel rows.
            std::copy_n(stored.Row(sy) + sx * 3, 3, shown.Row(y) + x * 3);
        }
    return shown;
}

// The stored picture a camera writes for an upright scene held this way.
Dib StoredFor(const Dib& upright, int orientation)
{
    // Indexed by the Orientation value, with slot 0 unused. Values 6 and 8 undo each other, and
    // every other value undoes itself. This makes Shown(StoredFor(u, o), o) give back u.
    static const int inverse[] = {0, 1, 2, 3, 4, 5, 8, 7, 6};
    return Shown(upright, inverse[orientation]);
}

QByteArray PhotoBytes(const Dib& stored, int orientation)
{
    // A JPEG at quality 95 whose APP1 holds a big-endian camera EXIF block carrying the
    // Orientation value.
    return JpegCodec::Encode(stored, 95, ExifBuilder::Camera(ExifBuilder::Order::Motorola,
                                                            uint16_t(orientation)).App1Payload());
}

// The centre of each quadrant of `area` in `shown` has the colour of the
// centre of the same quadrant of `expected`.
void ExpectShows(const Dib& shown, int left, int top, int width, int height, const Dib& expected,
                 const char* where)
{
    // Only the four quadrant centres are sampled, at 1/4 and 3/4 of each side, away from the
    // colour edges. This lets the tolerance of 48 absorb JPEG and scaling blur. For a 128 x 96
    // expected picture the samples are at (32, 24), (96, 24), (32, 72) and (96, 72).
    for (const int fy : {1, 3})
        for (const int fx : {1, 3}) {
            const uint8_t* got = shown.Row(top + height * fy / 4) + (left + width * fx / 4) * 3;
            const uint8_t* want =
                expected.Row(expected.Height() * fy / 4) + expected.Width() * fx / 4 * 3;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 48) << where << ": quadrant " << fx << "," << fy
                                                 << " channel " << c;
        }
}

Dib CachedThumbnail(const QString& path)
{
    Dib thumb;
    EXPECT_TRUE(ReadCachedThumbnail(path, thumb));
    return thumb;
}

// Where a picture of w x h lands in the 80x60 thumbnail: fitted, centred.
void ExpectThumbnailShows(const Dib& thumb, const Dib& expected)
{
    // The larger ratio wins, so the picture fits both 80 and 60. A 128 x 96 picture gives s = 1.6,
    // which fills the thumbnail at offset (0, 0). A 96 x 128 picture gives s ≈ 2.13, so it is 45 x
    // 60 placed at left 17.
    const double s = std::max(expected.Width() / 80.0, expected.Height() / 60.0);
    const int w = int(expected.Width() / s + 0.5), h = int(expected.Height() / s + 0.5);
    ExpectShows(thumb, (80 - w) / 2, (60 - h) / 2, w, h, expected, "thumbnail");
}

// Every callback does nothing except a read error, which becomes a test failure, so a photo that
// fails to open fails the test at once.
class NoWindow : public PhotoOpenView {
public:
    void ShowLoading(const QString&) override {}
    void ClearHistogram() override {}
    void ShowInfo(const PhotoInfo&) override {}
    void ShowReadError(const QString& name, bool) override { ADD_FAILURE() << "read error " << name.toStdString(); }
    void Render() override {}
    void OpenPhotoByPath(const QString&) override {}
    void RedrawStrip() override {}
};

class UprightPhotos : public ::testing::Test {
protected:
    // The view size given here matches the size handed to the view in OpenAndRender. The photo
    // folder is folder number 1 and is created up front.
    UprightPhotos()
    {
        s.ThumbnailFolder = program.file("Thumbnail");
        s.PhotoFolderPath[1] = program.file("Pics");
        s.PhotoFolderNo = 1;
        s.CurrentFolder = s.PhotoFolderPath[1];
        QDir().mkpath(s.CurrentFolder);
        s.ViewWidth = 320;
        s.ViewHeight = 240;
        s.HistogramAuto = 0;
        s.GlobalSharpness = -1;
        s.GlobalEffect = 0;
    }

    // Opens the listed photo and renders it fitted into the 320 x 240 view.
    void OpenAndRender(const QString& name)
    {
        // The list is rebuilt on each call so photos written since the last call are found. The
        // list is 1-based, so a CurrentPhoto still 0 means the name was not found and the assert
        // stops.
        BuildPhotoList(s);
        s.CurrentPhoto = 0;
        for (int i = 1; i <= s.PhotoCount; ++i)
            if (s.PhotoList[i].Name == name) s.CurrentPhoto = i;
        ASSERT_NE(s.CurrentPhoto, 0);
        LoadThumbnail(s, s.CurrentPhoto);  // the strip reads the rotation file first
        ASSERT_EQ(OpenListedPhoto(s, info, s.CurrentPhoto, window), OpenOutcome::Shown);
        view.SetSize(320, 240);
        RenderView(s, display, view);
    }

    void ExpectViewShows(const Dib& expected)
    {
        // For Orientation values 5 to 8 followed, the reported size is the swapped, upright size.
        EXPECT_EQ(s.ImageWidth, expected.Width());
        EXPECT_EQ(s.ImageHeight, expected.Height());
        // The sampled area is the image's own reported size, placed at the offset where the render
        // fitted it.
        ExpectShows(view, display.FitLeft, display.FitTop, s.ImageWidth, s.ImageHeight, expected, "view");
    }

    Dib Thumbnail(const QString& name)
    {
        // Makes the thumbnail directly, outside the cache, with the current follow setting, so it
        // reflects that setting alone.
        ThumbnailRequest request;
        request.PhotoPath = s.CurrentFolder + '/' + name;
        request.FollowExif = s.FollowExifOrientation;
        request.ShowBusyCursor = false;
        request.GlobalSharpness = -1;
        Dib thumb(80, 60);
        EXPECT_TRUE(MakeThumbnailOf(request, thumb).Produced);
        return thumb;
    }

    // Members are built in declaration order: `s` binds to the object `owned` already holds, so
    // `owned` must stay declared before it.
    TempFolder program;
    ScriptedDialogs dialogs;
    std::unique_ptr<ViewerState> owned = std::make_unique<ViewerState>();
    ViewerState& s = *owned;
    DisplayState display;
    PhotoInfo info;
    NoWindow window;
    Dib view;
    const Dib upright = Quadrants(128, 96);
};

TEST_F(UprightPhotos, ViewAndThumbnailShowTheSameUprightPictureForEveryValue)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Dib stored = StoredFor(upright, orientation);
        // Each value gets its own file name, so the folder collects all eight photos and the list
        // grows on every pass.
        program.write(QStringLiteral("Pics/o%1.jpg").arg(orientation), PhotoBytes(stored, orientation));
        const QString name = QStringLiteral("o%1.jpg").arg(orientation);

        s.FollowExifOrientation = true;
        OpenAndRender(name);
        // The value read back from the photo's EXIF must be the one written.
        EXPECT_EQ(s.CameraOrientation, orientation);
        ExpectViewShows(upright);
        ExpectThumbnailShows(Thumbnail(name), upright);

        // Off: the picture as stored, in the view and in the thumbnail.
        s.FollowExifOrientation = false;
        OpenAndRender(name);
        ExpectViewShows(stored);
        ExpectThumbnailShows(Thumbnail(name), stored);
    }
}

TEST_F(UprightPhotos, TheSizeLabelNamesTheUprightSize)
{
    // A camera held for value 6 stores the 128 x 96 scene as 96 x 128.
    program.write("Pics/p.jpg", PhotoBytes(StoredFor(upright, 6), 6));
    OpenAndRender("p.jpg");
    EXPECT_EQ(s.SourceImage.Width(), 96) << "decoded as stored";
    // A second render is done only to read its labels; the label must give the upright size, not
    // the decoded one.
    const RenderResult labels = RenderView(s, display, view);
    ASSERT_TRUE(labels.SizeLbl.has_value());
    EXPECT_EQ(*labels.SizeLbl, "128x96");
}

TEST_F(UprightPhotos, TurningBackToTheCamerasOrientationForgetsTheRotation)
{
    program.write("Pics/p.jpg", PhotoBytes(StoredFor(upright, 6), 6));
    const QString cache = ThumbCacheFile(s, 1, s.CurrentFolder, "p.jpg");
    const QString rotationFile = ThumbRotationPath(cache);
    // The callback writes whatever rotation RotateCommand hands over into the rotation file beside
    // the cached thumbnail. Handing over nullopt leaves no file, as the checks below show.
    auto turn = [&](bool right) {
        const Effects effects = RotateCommand(
            s, right, CommandOrigin::Key,
            [&](int folderNo, const QString& folder, const QString& name, std::optional<uint8_t> rotation) {
                RememberThumbRotation(ThumbCachePath(s, folderNo, folder, name), rotation);
            });
        ASSERT_TRUE(effects.Done);
        RenderView(s, display, view);
    };

    OpenAndRender("p.jpg");
    ASSERT_TRUE(QFile::exists(cache)) << "the upright thumbnail is cached";
    EXPECT_FALSE(QFile::exists(rotationFile)) << "the camera's turn needs no rotation file";
    ExpectShows(CachedThumbnail(cache), 0, 0, 80, 60, upright, "cached thumbnail");

    // Turned left on screen: the picture as stored, remembered as rotation 0.
    turn(false);
    // Rotations count quarter turns from the picture as stored: 0 is as stored, and for value 6
    // the camera's own turn is 1.
    EXPECT_EQ(s.PhotoRotation, 0);
    ExpectViewShows(StoredFor(upright, 6));
    ASSERT_TRUE(QFile::exists(rotationFile));
    EXPECT_EQ(ReadThumbRotation(rotationFile), 0);
    EXPECT_FALSE(QFile::exists(cache)) << "the old thumbnail goes";

    // Opened again, the user's rotation wins over the camera's.
    OpenAndRender("p.jpg");
    EXPECT_EQ(s.PhotoRotation, 0);
    ExpectViewShows(StoredFor(upright, 6));
    ExpectThumbnailShows(*s.PhotoList[s.CurrentPhoto].ThumbImage, StoredFor(upright, 6));

    // Turned right, back to how the camera held it: nothing is remembered.
    turn(true);
    // Rotation 1 equals the camera's turn for value 6, so nullopt is remembered and the rotation
    // file goes.
    EXPECT_EQ(s.PhotoRotation, 1);
    EXPECT_FALSE(QFile::exists(rotationFile));
    OpenAndRender("p.jpg");
    ExpectViewShows(upright);

    // Twice right from upright: a rotation of its own (180 from upright).
    turn(true);
    turn(true);
    // From 1, two more right turns give 3 quarter turns, which is stored as 255.
    EXPECT_EQ(ReadThumbRotation(rotationFile), 255);
    ExpectViewShows(Shown(upright, 3));
}

TEST_F(UprightPhotos, ResettingAllEditsReturnsToTheCamerasOrientation)
{
    program.write("Pics/p.jpg", PhotoBytes(StoredFor(upright, 8), 8));
    OpenAndRender("p.jpg");
    // Value 8 is the opposite quarter turn to 6, so the camera's own turn is 255 here. The
    // starting rotation of 2 is any rotation that differs from it.
    s.PhotoRotation = 2;
    Effects effects;
    std::vector<std::optional<uint8_t>> remembered;
    const RememberRotationFn remember = [&](int, const QString&, const QString&, std::optional<uint8_t> r) {
        remembered.push_back(r);
    };
    ASSERT_EQ(ResetAllEdits(s, effects, remember), ResetOutcome::Done);
    EXPECT_EQ(s.PhotoRotation, 255);
    // Back as the camera held it: the photo has no rotation of its own.
    EXPECT_EQ(remembered, (std::vector<std::optional<uint8_t>>{std::nullopt}));
    RenderView(s, display, view);
    ExpectViewShows(upright);
}

TEST_F(UprightPhotos, TheSettingSwitchesTheDisplayedPhotoAtOnce)
{
    // Value 6 is a plain quarter turn and 5 a turn with a mirror; both swap width and height.
    for (const int orientation : {6, 5}) {
        SCOPED_TRACE(orientation);
        const Dib stored = StoredFor(upright, orientation);
        program.write("Pics/p.jpg", PhotoBytes(stored, orientation));
        s.FollowExifOrientation = true;
        OpenAndRender("p.jpg");
        // Marking the thumbnail as loaded lets the toggle be seen clearing it.
        s.PhotoList[s.CurrentPhoto].ThumbLoaded = true;

        Effects effects = ToggleFollowExifOrientation(s);
        EXPECT_FALSE(s.FollowExifOrientation);
        EXPECT_TRUE(effects.SaveSettings);
        EXPECT_EQ(effects.Render, Rerender::View);
        EXPECT_NE(effects.RedrawStrip, 0);
        EXPECT_FALSE(s.PhotoList[s.CurrentPhoto].ThumbLoaded) << "thumbnails are made again";
        RenderView(s, display, view);
        // A render alone, with no reopen, already shows the stored picture.
        ExpectViewShows(stored);

        effects = ToggleFollowExifOrientation(s);
        EXPECT_TRUE(s.FollowExifOrientation);
        RenderView(s, display, view);
        ExpectViewShows(upright);
    }
}

TEST_F(UprightPhotos, WithTheSettingOffTheCacheIsNeitherReadNorWritten)
{
    const Dib stored = StoredFor(upright, 6);
    program.write("Pics/p.jpg", PhotoBytes(stored, 6));
    BuildPhotoList(s);
    ASSERT_EQ(s.PhotoCount, 1);
    const QString cache = ThumbCacheFile(s, 1, s.CurrentFolder, "p.jpg");
    // With the setting as the constructor leaves it, the first load saves the thumbnail into the
    // cache; the last check shows that cached thumbnail is upright.
    ASSERT_TRUE(LoadThumbnail(s, 1).Saved);

    s.FollowExifOrientation = false;
    s.PhotoList[1].ThumbLoaded = false;
    // With the setting off, the thumbnail is made fresh from the photo as stored, and the cache is
    // left untouched.
    const ThumbnailOutcome outcome = LoadThumbnail(s, 1);
    EXPECT_FALSE(outcome.FromCache);
    EXPECT_FALSE(outcome.Saved);
    ExpectThumbnailShows(*s.PhotoList[1].ThumbImage, stored);
    ExpectShows(CachedThumbnail(cache), 0, 0, 80, 60, upright, "the cache keeps the upright one");
}

}  // namespace
