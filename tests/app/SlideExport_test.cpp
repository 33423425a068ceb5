// Exporting the photo a slideshow left on screen: the saved JPEG carries
// that photo's camera block, as when the photo was opened directly.
#include "app/SlideshowFixture.h"
#include "display/PhotoInfo.h"
#include "kvo/forms/PhotoSave.h"
#include "slideshow/forms/FullGamen.h"
#include "support/PhotoFixtures.h"

#include <QCheckBox>

namespace {

class SlideExportTest : public SlideshowWindowTest {
protected:
    void SetUp() override
    {
        SlideshowWindowTest::SetUp();
        // The same six photos, now with a camera block after the start marker.
        const QByteArray exif = ExifBuilder::Camera().App1Payload();
        for (int i = 1; i <= PhotoCount; ++i) {
            Dib d(160, 120);
            d.Fill(uint8_t(RedOf(i)), 100, 50);
            photos.write(QString("p%1.jpg").arg(i, 2, 10, QChar('0')), JpegCodec::Encode(d, 95, exif));
        }
        form->State.SaveKeepExif = 1;
    }

    // Saves what is on view as JPEG through the menu and the options dialog.
    QByteArray ExportView()
    {
        const QString target = photos.file("out.jpg");
        dialogs.paths = {target};
        dialogs.answers = {1};  // cut the black bars
        QTimer::singleShot(0, [] {
            TPhotoSaveForm* dialog = nullptr;
            WaitUntil([&] { return (dialog = qobject_cast<TPhotoSaveForm*>(QApplication::activeModalWidget())); });
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->findChild<QCheckBox*>("ExifChk")->isChecked());
            dialog->KetteiBtn->click();
        });
        form->MenuItem("N16")->trigger();
        return ReadAll(target);
    }

    static bool StartsWithExif(const QByteArray& jpeg)
    {
        return jpeg.startsWith(QByteArray("\xFF\xD8\xFF\xE1", 4)) && jpeg.mid(6, 6) == QByteArray("Exif\0\0", 6);
    }
};

TEST_F(SlideExportTest, APhotoOpenedDirectlyKeepsItsCameraBlock)
{
    Show(2);
    EXPECT_TRUE(StartsWithExif(ExportView()));
}

TEST_F(SlideExportTest, TheLastSlideOfARunKeepsItsCameraBlock)
{
    auto pump = PumpNextKey();
    RunFromMenu();
    pump->stop();
    ASSERT_EQ(form->State.DisplayedPhoto, "p06.jpg");
    // The panel shows the camera of the photo the run left on screen.
    EXPECT_EQ(Control<QLabel>(*form, "CameraLbl")->text(), "KV-2400 DIGITAL");
    const QByteArray saved = ExportView();
    EXPECT_TRUE(StartsWithExif(saved)) << saved.left(4).toHex().toStdString();
    EXPECT_EQ(ReadPhotoInfoData(saved, "out.jpg").HidukeLbl, "24/05/18");
}

// Stopped in its transition, the new photo stays on view without being
// opened again.
TEST_F(SlideExportTest, ASlideStoppedInFullScreenKeepsItsCameraBlock)
{
    ViewerState& s = form->State;
    s.SlideEffect = 2;
    s.PageSpeed = 4;  // a one-pixel strip: a transition long enough to stop in
    bool stopped = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TFullGamenForm* full = form->FullScreen().Form();
        if (!full || !s.SlideshowRunning) return;
        if (s.SlideshowWaiting) return Key(Qt::Key_X);
        if (!s.SlideTransitionRunning || stopped) return;
        stopped = true;
        watch.stop();
        // Esc stops the run, a second one leaves the full-screen view.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(full, &esc);
        QTimer::singleShot(50, [this] {
            if (TFullGamenForm* still = form->FullScreen().Form()) {
                QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(still, &again);
            }
        });
    });
    watch.start(5);
    RunFromMenu("FullStartBtn");
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(s.FullScreenActive);
    EXPECT_EQ(s.DisplayedPhoto, "p01.jpg");
    EXPECT_TRUE(StartsWithExif(ExportView()));
}

}  // namespace
