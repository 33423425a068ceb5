// Opening a list entry without a window: a recording view stands in for the
// information panel and the picture.
#include "display/OpenSequence.h"

#include "ExifTestBytes.h"
#include "app/ArchiveServices.h"
#include "app/ViewerState.h"
#include "decode/JpegCodec.h"
#include "display/PhotoInfo.h"
#include "fileops/TrashFixture.h"
#include "folders/PhotoList.h"
#include "kvo/KvoFile.h"
#include "platform/TextFile.h"
#include "support/Fixtures.h"
#include "support/PluginFixture.h"
#include "support/ZipFixture.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the calls in order; at Render, what the window would render with.
class RecordingOpenView : public PhotoOpenView {
public:
    explicit RecordingOpenView(const ViewerState& state) : state_(state) {}

    void ShowLoading(const QString& name) override { log << "loading " + name; }
    void ClearHistogram() override { log << "histogram"; }
    void ShowInfo(const PhotoInfo& info) override
    {
        log << "info";
        lastInfo = info;
    }
    void ShowReadError(const QString& name, bool withMessage) override
    {
        log << QStringLiteral("error %1 %2").arg(name).arg(withMessage ? "message" : "quiet");
    }
    void Render() override
    {
        log << "render";
        renderedZoomed = state_.ZoomActive;
        renderedPhoto = state_.DisplayedPhoto;
        renderedRotation = state_.PhotoRotation;
    }
    void OpenPhotoByPath(const QString& path) override { log << "open " + path; }
    void RedrawStrip() override { log << "strip"; }

    QStringList log;
    PhotoInfo lastInfo;
    bool renderedZoomed = false;
    QString renderedPhoto;
    int renderedRotation = -1;

private:
    const ViewerState& state_;
};

class OpenSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { s.CurrentFolder = photos.path(); }

    QString WriteJpeg(const QString& name, int w, int h, const TempFolder& where)
    {
        Dib picture(w, h);
        picture.Fill(120, 140, 160);
        const QString path = where.file(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(JpegCodec::EncodeToFile(path, picture, 90));
        return path;
    }
    QString WriteJpeg(const QString& name, int w, int h) { return WriteJpeg(name, w, h, photos); }

    void WriteKvo(const QString& name, const KvoState& stored, const TempFolder& where)
    {
        ASSERT_TRUE(TextFile::WriteLines(where.file(name), KvoLines(stored)));
    }
    void WriteKvo(const QString& name, const KvoState& stored) { WriteKvo(name, stored, photos); }

    // Lists the folder and opens the entry of that name as the current photo.
    OpenOutcome Open(const QString& name)
    {
        BuildPhotoList(s);
        const int index = Entry(name);
        EXPECT_NE(index, 0) << "not listed: " << name.toStdString();
        if (index == 0) return OpenOutcome::ReadError;
        s.CurrentPhoto = index;
        return OpenListedPhoto(s, info, index, view);
    }

    int Entry(const QString& name) const
    {
        for (int i = 1; i <= s.PhotoCount; ++i)
            if (s.PhotoList[size_t(i)].Name == name) return i;
        return 0;
    }

    TempFolder photos;
    ScriptedDialogs dialogs;
    std::unique_ptr<ViewerState> owned = std::make_unique<ViewerState>();
    ViewerState& s = *owned;
    PhotoInfo info;
    RecordingOpenView view{s};
};

TEST_F(OpenSequenceTest, AGoodPhotoIsShownAfterItsPanel)
{
    WriteJpeg("a.jpg", 64, 48);
    WriteJpeg("b.jpg", 40, 30);
    BuildPhotoList(s);
    const int index = Entry("b.jpg");
    ASSERT_EQ(index, 2);
    // Left-overs of the photo shown before, and an old read-error mark.
    s.PhotoList[size_t(index)].UnreadableMark = true;
    s.ZoomActive = true;
    s.PhotoBrightness = 40;
    s.PhotoEdited = true;
    s.PhotoFolderNo = 2;
    s.CurrentPhoto = index;

    EXPECT_EQ(OpenListedPhoto(s, info, index, view), OpenOutcome::Shown);
    EXPECT_EQ(view.log, (QStringList{"loading b.jpg", "histogram", "info", "render"}));
    EXPECT_FALSE(view.renderedZoomed);
    EXPECT_EQ(view.renderedPhoto, "b.jpg");
    EXPECT_EQ(s.DisplayedPhoto, "b.jpg");
    EXPECT_EQ(s.DisplayedFolder, photos.path());
    EXPECT_EQ(s.DisplayedFolderNo, 2);
    EXPECT_EQ(s.DisplayedIndex, 2);
    EXPECT_EQ(s.ImageWidth, 40);
    EXPECT_EQ(s.ImageHeight, 30);
    EXPECT_EQ(s.SourceImage.Width(), 40);
    EXPECT_FALSE(s.PhotoList[size_t(index)].UnreadableMark);
    EXPECT_EQ(s.PhotoBrightness, 0);
    EXPECT_FALSE(s.PhotoEdited);
    EXPECT_FALSE(info.Unreadable);
    EXPECT_FALSE(info.FileSizeLbl.isEmpty());  // the panel was read for this photo
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(OpenSequenceTest, TheThumbnailsRotationTurnsThePhoto)
{
    WriteJpeg("a.jpg", 40, 30);
    const struct {
        uint8_t rotation;
        int width, height;
    } cases[] = {{0, 40, 30}, {1, 30, 40}, {2, 40, 30}, {255, 30, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.rotation));
        BuildPhotoList(s);
        s.PhotoList[1].ThumbRotation = c.rotation;
        s.PhotoList[1].ThumbRotationKept = true;  // as read from a rotation file
        s.CurrentPhoto = 1;
        view.log.clear();
        EXPECT_EQ(OpenListedPhoto(s, info, 1, view), OpenOutcome::Shown);
        EXPECT_EQ(s.PhotoRotation, c.rotation);
        EXPECT_EQ(view.renderedRotation, c.rotation);
        EXPECT_EQ(s.ImageWidth, c.width);
        EXPECT_EQ(s.ImageHeight, c.height);
    }
}

TEST_F(OpenSequenceTest, ACorruptPhotoIsMarkedAndNotRendered)
{
    WriteJpeg("a.jpg", 40, 30);
    photos.write("bad.jpg", QByteArray("\xFF\xD8\xFF\xE0 this is not a picture"));
    s.PhotoBrightness = 25;
    EXPECT_EQ(Open("bad.jpg"), OpenOutcome::ReadError);

    EXPECT_EQ(view.log.first(), "loading bad.jpg");
    EXPECT_EQ(view.log.last(), "error bad.jpg message");
    EXPECT_FALSE(view.log.contains("render"));
    const int index = Entry("bad.jpg");
    EXPECT_TRUE(s.PhotoList[size_t(index)].UnreadableMark);
    EXPECT_FALSE(s.PhotoList[size_t(Entry("a.jpg"))].UnreadableMark);
    // The entry stays the displayed one, with neutral edits.
    EXPECT_EQ(s.DisplayedPhoto, "bad.jpg");
    EXPECT_EQ(s.DisplayedIndex, index);
    EXPECT_EQ(s.PhotoBrightness, 0);
}

// The panel's reading never refuses a photo the decoder shows: it shows what
// it could read, the photo opens.
TEST_F(OpenSequenceTest, PhotosWithBlocksThePanelReadsBadlyStillOpen)
{
    using namespace ExifTestBytes;
    RecordingPlugins plugins;  // the TIFF plug-in reads what the built-in reader cannot
    photos.write("libtiff.tif", TiffWithIfdAt(Order::Intel, 4000));
    const ExifBuilder damaged = ExifBuilder(Order::Intel)
                                    .Ascii(Ifd::Main, ExifBuilder::Make, "NIKON CORP")
                                    .Raw(Ifd::Exif, ExifBuilder::FNumber, 5, 1, U32(Order::Intel, 0xFFFFFFF8));
    photos.write("damaged.jpg", CameraJpeg(damaged));
    for (const char* name : {"libtiff.tif", "damaged.jpg"}) {
        SCOPED_TRACE(name);
        view.log.clear();
        EXPECT_EQ(Open(name), OpenOutcome::Shown);
        EXPECT_EQ(view.log.last(), "render");
        EXPECT_EQ(info.MakerLbl, "(NIKON)");
        EXPECT_FALSE(s.PhotoList[size_t(Entry(name))].UnreadableMark);
        EXPECT_EQ(s.DisplayedPhoto, name);
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(OpenSequenceTest, APhotoThatVanishedBeforeOpeningIsAReadError)
{
    WriteJpeg("a.jpg", 40, 30);
    BuildPhotoList(s);
    ASSERT_TRUE(QFile::remove(photos.file("a.jpg")));
    s.CurrentPhoto = 1;
    EXPECT_EQ(OpenListedPhoto(s, info, 1, view), OpenOutcome::ReadError);
    EXPECT_EQ(view.log.last(), "error a.jpg message");
    EXPECT_FALSE(view.log.contains("render"));
    EXPECT_TRUE(s.PhotoList[1].UnreadableMark);
}

TEST_F(OpenSequenceTest, AKvoCompanionShowsItsPhotoWithTheStoredEdits)
{
    WriteJpeg("photo.jpg", 40, 30);
    KvoState stored;
    stored.Comment = QStringLiteral("港の朝");
    stored.Rotation = 1;
    stored.Brightness = 20;
    stored.Contrast = 300;
    stored.Sharpness = -1;
    stored.Effect = 2;
    stored.FixedComment = 3;
    WriteKvo("photo_jpg.kvo", stored);

    BuildPhotoList(s);
    ASSERT_EQ(s.PhotoCount, 1);  // the companion stands for its photo
    EXPECT_EQ(Open("photo_jpg.kvo"), OpenOutcome::Shown);
    EXPECT_EQ(view.log, (QStringList{"loading photo_jpg.kvo", "histogram", "info", "render"}));
    EXPECT_EQ(s.DisplayedPhoto, "photo_jpg.kvo");
    EXPECT_EQ(view.renderedRotation, 1);
    EXPECT_FALSE(view.renderedZoomed);
    EXPECT_EQ(s.SourceImage.Width(), 40);  // the photo itself was decoded
    EXPECT_EQ(s.ImageWidth, 30);
    EXPECT_EQ(s.ImageHeight, 40);
    EXPECT_EQ(s.PhotoComment, QStringLiteral("港の朝"));
    EXPECT_EQ(s.PhotoBrightness, 20);
    EXPECT_EQ(s.PhotoContrast, 300);
    EXPECT_EQ(s.PhotoSharpness, -1);
    EXPECT_EQ(s.PhotoEffect, 2);
    EXPECT_EQ(s.PhotoFixedComment, 3);
    EXPECT_FALSE(s.PhotoEdited);
}

// The window renders zoomed when the Kvo file says so: the zoom must be on
// when Render is asked for, not switched off by the open afterwards.
TEST_F(OpenSequenceTest, AKvoFileWithZoomOnIsRenderedZoomed)
{
    WriteJpeg("wide.jpg", 400, 300);
    KvoState stored;
    stored.ZoomActive = true;
    stored.ZoomRatio = 1.0;  // the photo as wide as the view: 200 % for 400 pixels in 800
    stored.ZoomFocusX = 100;
    stored.ZoomFocusY = 50;
    WriteKvo("wide_jpg.kvo", stored);
    s.ViewWidth = 800;

    EXPECT_EQ(Open("wide_jpg.kvo"), OpenOutcome::Shown);
    EXPECT_EQ(view.log.last(), "render");
    EXPECT_TRUE(view.renderedZoomed);
    EXPECT_TRUE(s.ZoomActive);
    EXPECT_EQ(s.ZoomPercent, 200);
    EXPECT_EQ(s.ZoomFocusX, 100);
    EXPECT_EQ(s.ZoomFocusY, 50);
}

TEST_F(OpenSequenceTest, AKvoFileWhosePhotoMovedIsMovedBesideThePickedPhoto)
{
    TempFolder elsewhere;
    const QString picked = WriteJpeg("found.jpg", 40, 30, elsewhere);
    KvoState stored;
    stored.Brightness = 12;
    WriteKvo("lost_jpg.kvo", stored);
    WriteJpeg("other.jpg", 40, 30);
    dialogs.answers = {1};
    dialogs.paths = {picked};

    EXPECT_EQ(Open("lost_jpg.kvo"), OpenOutcome::Relocated);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].contains("lost.jpg"));
    const QString moved = elsewhere.file("found_jpg.kvo");
    EXPECT_EQ(view.log.last(), "open " + moved);
    EXPECT_FALSE(view.log.contains("render"));
    EXPECT_TRUE(QFileInfo(moved).isFile());
    EXPECT_FALSE(QFileInfo::exists(photos.file("lost_jpg.kvo")));
    KvoState read;
    ASSERT_TRUE(ReadKvoFile(moved, read));
    EXPECT_EQ(read.Brightness, 12);
    EXPECT_TRUE(s.IgnoreNextFolderChange);
}

TEST_F(OpenSequenceTest, AKvoFileWhosePhotoMovedStaysWhenNoPhotoIsPicked)
{
    WriteKvo("lost_jpg.kvo", KvoState{});
    dialogs.answers = {1};  // look for it, then cancel the file dialog
    EXPECT_EQ(Open("lost_jpg.kvo"), OpenOutcome::ReadError);
    EXPECT_EQ(view.log.last(), "error lost_jpg.kvo quiet");
    EXPECT_TRUE(QFileInfo(photos.file("lost_jpg.kvo")).isFile());
    EXPECT_TRUE(s.PhotoList[size_t(Entry("lost_jpg.kvo"))].UnreadableMark);
}

TEST_F(OpenSequenceTest, AKvoFileWhosePhotoIsGoneGoesToTheTrashWhenAsked)
{
    TrashFixture trash;  // the trash below the test's own temporary folder
    QDir().mkpath(trash.file("photos"));
    s.CurrentFolder = trash.file("photos");
    WriteJpeg("photos/a.jpg", 40, 30, trash);
    WriteKvo("photos/orphan_jpg.kvo", KvoState{}, trash);
    dialogs.answers = {2, 1};  // do not look for the photo; yes, to the trash

    BuildPhotoList(s);
    ASSERT_EQ(s.PhotoCount, 2);
    s.CurrentPhoto = Entry("orphan_jpg.kvo");
    ASSERT_EQ(s.CurrentPhoto, 2);
    s.PhotoFolderNo = 1;
    EXPECT_EQ(OpenListedPhoto(s, info, 2, view), OpenOutcome::Recycled);

    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown[1].contains("orphan_jpg.kvo"));
    EXPECT_FALSE(QFileInfo::exists(trash.file("photos/orphan_jpg.kvo")));
    EXPECT_TRUE(QFileInfo(trash.file("data/Trash/files/orphan_jpg.kvo")).isFile());
    EXPECT_TRUE(trash.workFolderEntries().isEmpty());
    // The list was rebuilt and the photo now at the position is shown.
    ASSERT_EQ(s.PhotoCount, 1);
    EXPECT_EQ(s.PhotoList[1].Name, "a.jpg");
    EXPECT_EQ(s.CurrentPhoto, 1);
    EXPECT_EQ(s.FolderPositions[1], 1);
    EXPECT_EQ(s.DisplayedPhoto, "a.jpg");
    EXPECT_EQ(view.log.last(), "render");
    // The strip shows the new list before the photo opens, so the frame
    // does not stay on the cell of the Kvo file that went.
    const qsizetype strip = view.log.indexOf("strip");
    ASSERT_GE(strip, 0);
    EXPECT_LT(strip, view.log.indexOf("loading a.jpg"));
    EXPECT_EQ(dialogs.defaultNo.size(), 1);
    EXPECT_TRUE(s.IgnoreNextFolderChange);
}

TEST_F(OpenSequenceTest, AKvoFileKeptWhenTheTrashIsRefused)
{
    WriteKvo("orphan_jpg.kvo", KvoState{});
    dialogs.answers = {2, 2};
    EXPECT_EQ(Open("orphan_jpg.kvo"), OpenOutcome::ReadError);
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(QFileInfo(photos.file("orphan_jpg.kvo")).isFile());
    EXPECT_EQ(view.log.last(), "error orphan_jpg.kvo quiet");
}

// In panorama mode or a slideshow nothing is asked: the entry is only marked.
TEST_F(OpenSequenceTest, AKvoFileWhosePhotoIsGoneAsksNothingInPanoramaOrSlideshow)
{
    WriteKvo("orphan_jpg.kvo", KvoState{});
    for (int panorama : {1, 0}) {
        s.PanoramaMode = panorama;
        s.SlideshowRunning = panorama == 0;
        view.log.clear();
        EXPECT_EQ(Open("orphan_jpg.kvo"), OpenOutcome::ReadError);
        EXPECT_EQ(view.log.last(), "error orphan_jpg.kvo quiet");
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(QFileInfo(photos.file("orphan_jpg.kvo")).isFile());
}

// Panes keep no Exif block; a slide shows no panel while it is drawn off
// screen, but its block is noted for an export once the run has left it on
// view.
TEST_F(OpenSequenceTest, PanesKeepNoExifBlockAndSlidesKeepTheirs)
{
    photos.write("a.jpg", ExifTestBytes::CameraJpeg(ExifBuilder::Camera()));
    info.FileSizeLbl = "[left over]";
    info.Export.ExifBlockLength = 999;
    for (int mode : {1, 3}) {
        s.PanoramaMode = mode;
        view.log.clear();
        EXPECT_EQ(Open("a.jpg"), OpenOutcome::Shown);
        EXPECT_EQ(view.log, (QStringList{"loading a.jpg", "histogram", "render"})) << mode;
        EXPECT_TRUE(info.FileSizeLbl.isEmpty());  // no other photo's panel is kept
        EXPECT_EQ(info.Export, ExifExportPositions{});
    }
    s.PanoramaMode = 0;
    s.SlideshowRunning = true;
    view.log.clear();
    EXPECT_EQ(Open("a.jpg"), OpenOutcome::Shown);
    EXPECT_FALSE(view.log.contains("info"));
    EXPECT_EQ(view.log.last(), "render");
    EXPECT_EQ(info.CameraLbl, "KV-2400 DIGITAL");
    EXPECT_GT(info.Export.ExifBlockLength, 0);
    EXPECT_GT(info.Export.ExifOrientationPos, 0);
}

}  // namespace

// Photos inside a ZIP folder are read from a copy below TempFolder that is
// gone again once the photo is shown (or found unreadable).
class OpenArchiveMember : public OpenSequenceTest {
protected:
    void SetUp() override
    {
        s.TempFolder = temp.path();
        s.UnzipAvailable = true;
        InstallArchiveServices(s);
        TempFolder scratch;
        KvoState turned;
        turned.Rotation = 1;
        WriteKvo("b_jpg.kvo", turned, scratch);
        ASSERT_TRUE(WriteZip(photos.file("trip.zip"),
                             {{"day1/a.jpg", ReadAll(WriteJpeg("a.jpg", 64, 48, scratch))},
                              {"day1/b.jpg", ReadAll(WriteJpeg("b.jpg", 40, 30, scratch))},
                              {"day1/b_jpg.kvo", ReadAll(scratch.file("b_jpg.kvo"))}}));
        s.CurrentFolder = photos.file("trip.zip/day1");
    }
    void TearDown() override { RemoveArchiveServices(); }
    bool TempEmpty() const { return QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    TempFolder temp;
};

TEST_F(OpenArchiveMember, APhotoAndACompanionWithItsPhotoOpenFromTheArchive)
{
    EXPECT_EQ(Open("a.jpg"), OpenOutcome::Shown);
    EXPECT_EQ(s.SourceImage.Width(), 64);
    EXPECT_EQ(s.DisplayedFolder, photos.file("trip.zip/day1"));
    EXPECT_TRUE(TempEmpty());

    // The companion hides its photo in the list and brings it along.
    EXPECT_EQ(Entry("b.jpg"), 0);
    EXPECT_EQ(Open("b_jpg.kvo"), OpenOutcome::Shown);
    EXPECT_EQ(s.SourceImage.Width(), 40);
    EXPECT_EQ(view.renderedRotation, 1);
    EXPECT_TRUE(TempEmpty());

    // Thumbnails of members, the companion's too, come through the same copies.
    for (const char* name : {"a.jpg", "b_jpg.kvo"}) {
        ThumbnailRequest request;
        request.PhotoPath = s.CurrentFolder + '/' + name;
        request.ShowBusyCursor = false;
        Dib thumbnail;
        EXPECT_TRUE(MakeThumbnailOf(request, thumbnail).Produced) << name;
        EXPECT_EQ(thumbnail.Width(), 80);
        EXPECT_TRUE(TempEmpty()) << name;
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(OpenArchiveMember, ADamagedArchiveIsAReadErrorAndLeavesNothing)
{
    BuildPhotoList(s);
    ASSERT_EQ(s.PhotoCount, 2);
    QFile file(photos.file("trip.zip"));
    ASSERT_TRUE(file.resize(file.size() - 30));  // the end of its directory is lost
    s.CurrentPhoto = Entry("a.jpg");
    EXPECT_EQ(OpenListedPhoto(s, info, s.CurrentPhoto, view), OpenOutcome::ReadError);
    EXPECT_TRUE(s.PhotoList[size_t(Entry("a.jpg"))].UnreadableMark);
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown[0][0].contains(QStringLiteral("ZIP圧縮ファイルではないようです。")));
    EXPECT_TRUE(TempEmpty());
}
