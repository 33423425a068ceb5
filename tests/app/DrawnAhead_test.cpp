// The photos next to the one on view are drawn ahead, and a photo opened
// is drawn where it is decoded: a step shows the picture drawn ahead, and
// it is byte for byte the picture, frame and chart a render on the spot makes, over camera turns and flips, qualities,
// effects, sharpness, the wide mode and a Kvo file with edits. A change of
// how photos are drawn (a setting, the view's size) draws them again, and a
// neighbour whose Kvo file changed is shown with its new edits.
#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"
#include "decode/JpegCodec.h"
#include "display/PhotoPrefetch.h"
#include "display/Render.h"
#include "display/forms/PhotoView.h"
#include "folders/PhotoList.h"
#include "kvo/KvoFile.h"
#include "platform/TextFile.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <gtest/gtest.h>

namespace {

KvoState Edited(int brightness)
{
    KvoState edits;
    edits.Rotation = 255;
    edits.Brightness = brightness;
    edits.Contrast = 320;
    edits.Sharpness = 6;
    edits.Effect = 2;
    return edits;
}

class DrawnAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entries: p1 upright, p2 turned right, p3 flipped, p4's Kvo file in
        // place of p4, p5 turned left and flipped.
        const int orientations[] = {1, 6, 2, 1, 7};
        for (int i = 1; i <= 5; ++i) {
            const QByteArray exif = ExifBuilder::Camera(ExifBuilder::Order::Intel, uint16_t(orientations[i - 1]))
                                        .App1Payload();
            ASSERT_TRUE(JpegCodec::EncodeToFile(photos.file(QString("p%1.jpg").arg(i)),
                                                SyntheticPhoto(720, 540, uint32_t(i)), 90, exif));
        }
        WriteKvo(Edited(30));
        UseProgramFolder(program, runtime);
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        form->show();
        ASSERT_TRUE(WaitUntil([&] { return form->State.StartupDone; }));
        ViewerState& s = form->State;
        s.PhotoFolderNo = 0;
        s.CurrentFolder = photos.path();
        s.StripDirection = 1;
        s.HistogramAuto = 1;
        BuildPhotoList(s);
        ASSERT_EQ(s.PhotoCount, 5);
        ASSERT_EQ(s.PhotoList[4].Name, "p4_jpg.kvo");
        prefetch = ActivePrefetch();
        ASSERT_TRUE(prefetch);
    }

    void WriteKvo(const KvoState& edits) { ASSERT_TRUE(TextFile::WriteLines(photos.file("p4_jpg.kvo"), KvoLines(edits))); }

    void OpenFirst()
    {
        form->State.CurrentPhoto = 1;
        form->Strip().DrawStrip(1, false);
        form->OpenPhoto(1);
        WaitForOpen(*form);
    }
    bool Settled() { return WaitUntil([&] { return prefetch->Idle(); }, 30000); }

    // One X after the photos ahead are drawn. Whether the picture shown was
    // the one drawn ahead, after checking it against a render on the spot.
    bool Step()
    {
        EXPECT_TRUE(Settled());
        const int before = form->Viewer().DrawnAheadShown();
        form->KeyDown(Qt::Key_X, Qt::NoModifier);
        WaitForOpen(*form);
        const bool drawnAhead = form->Viewer().DrawnAheadShown() > before;
        const Dib view = form->View().Picture(), frame = form->State.FrameImage;
        const Dib chart = form->Display.HistogramImage;
        form->Viewer().RedrawDisplayedPhoto();  // on the spot
        EXPECT_TRUE(view == form->View().Picture()) << "entry " << form->State.CurrentPhoto;
        EXPECT_TRUE(frame == form->State.FrameImage) << "entry " << form->State.CurrentPhoto;
        EXPECT_TRUE(chart == form->Display.HistogramImage) << "entry " << form->State.CurrentPhoto;
        return drawnAhead;
    }

    TempFolder photos, program, runtime;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
    PhotoPrefetch* prefetch = nullptr;
};

TEST_F(DrawnAheadTest, EveryStepShowsThePictureDrawnAheadAsARenderOnTheSpotDrawsIt)
{
    struct Look {
        int quality, effect, sharpness;
        bool wide;
    };
    const Look looks[] = {{0, 0, 0, false}, {0, 1, 12, false}, {0, 3, -1, false},
                          {1, 2, 12, false}, {0, 2, 4, true}};
    for (const Look& look : looks) {
        SCOPED_TRACE(testing::Message() << "quality " << look.quality << " effect " << look.effect
                                        << " sharpness " << look.sharpness << " wide " << look.wide);
        ViewerState& s = form->State;
        s.QualityMode = look.quality;
        s.GlobalEffect = look.effect;
        s.GlobalSharpness = look.sharpness;
        s.WideMode = look.wide;
        OpenFirst();
        for (int entry = 2; entry <= 5; ++entry) {
            EXPECT_TRUE(Step()) << "entry " << entry;
            EXPECT_EQ(s.CurrentPhoto, entry);
        }
        EXPECT_EQ(s.PhotoRotation, 1);  // p5: Orientation 7 is flipped and turned
        EXPECT_TRUE(s.SourceMirrored);
    }
}

// The window only copies the picture: the worker that decodes it draws it.
TEST_F(DrawnAheadTest, APhotoNotDecodedAheadIsDrawnWhereItIsDecoded)
{
    SetActivePrefetch(nullptr);
    OpenFirst();
    for (int entry = 2; entry <= 5; ++entry) EXPECT_TRUE(Step()) << "entry " << entry;
    EXPECT_EQ(form->State.CurrentPhoto, 5);
    SetActivePrefetch(prefetch);
}

TEST_F(DrawnAheadTest, AChangeOfDrawingDrawsThePhotosAheadAgain)
{
    OpenFirst();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(prefetch->Drawn(photos.file("p2.jpg")));
    int draws = prefetch->DrawCount();
    // A setting: the quality.
    form->Apply(SetQualityMode(form->State, 1));
    ASSERT_TRUE(Settled());
    EXPECT_GT(prefetch->DrawCount(), draws);
    EXPECT_TRUE(Step()) << "fast mode";
    // The view's size.
    draws = prefetch->DrawCount();
    form->State.WindowSizeMode = 2;
    form->ApplyWindowSize();
    ASSERT_EQ(form->State.LogicalViewSize().width(), 640);
    ASSERT_TRUE(Settled());
    EXPECT_GT(prefetch->DrawCount(), draws);
    EXPECT_TRUE(Step()) << "640 x 480";
}

TEST_F(DrawnAheadTest, ANeighboursKvoFileEditedAfterItWasDrawnShowsItsNewEdits)
{
    form->State.CurrentPhoto = 3;
    form->Strip().DrawStrip(1, false);
    form->OpenPhoto(3);
    WaitForOpen(*form);
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(prefetch->Drawn(photos.file("p4.jpg")));  // entry 4, with the Kvo file's edits
    WriteKvo(Edited(-40));
    Step();  // drawn again where it is decoded, or on the spot
    EXPECT_EQ(form->State.CurrentPhoto, 4);
    EXPECT_EQ(form->State.PhotoBrightness, -40);
}

}  // namespace
