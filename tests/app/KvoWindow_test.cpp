// Keeping edits from the main window: the unsaved-edits prompt when stepping
// away and at close, the Kvo save dialog, comments over the view, the
// export, and what closing cleans up.
#include "app/forms/Main.h"
#include "decode/ColourManagement.h"
#include "decode/JpegCodec.h"
#include "display/PhotoInfo.h"
#include "display/forms/PhotoView.h"
#include "fileops/forms/Rename.h"
#include "folders/PhotoList.h"
#include "kvo/KvoFile.h"
#include "kvo/forms/KvoRename.h"
#include "kvo/forms/KvoSave.h"
#include "kvo/forms/PhotoSave.h"
#include "platform/TextFile.h"
#include "platform/forms/DibView.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QColorSpace>
#include <QColorTransform>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets its own program folder, runtime folder and photo folder, a recorder of scripted
// dialogs, and a main window built over three synthetic photos. Every file lives in these
// temporary folders.
class KvoWindowTest : public ::testing::Test {
protected:
    // The environment variables, the settings file and the photos are all written before Start
    // builds the window, so the window is created with them already in place.
    void SetUp() override
    {
        qputenv("KUVOLIA_PROGRAM_FOLDER", program.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        Settings settings;
        settings.PhotoFolderPath[1] = photos.path();
        SettingsFile::Save(program.file("Kuvolia-ini.dat"), settings);
        // p1.jpg to p3.jpg are each 640 x 480 and differ only by the seed passed to
        // SyntheticPhoto. They share one camera APP1 payload, which the export test later expects
        // to find again in the saved file.
        const QByteArray exif = ExifBuilder::Camera().App1Payload();
        for (int i = 1; i <= 3; ++i)
            photos.write(QString("p%1.jpg").arg(i), JpegCodec::Encode(SyntheticPhoto(640, 480, i), 90, exif));
        form = Start();
    }

    // Points a new main window at the photo folder by hand: it sizes the window, builds the list
    // from CurrentFolder, selects entry 1 and draws the strip. Nothing is displayed yet, which is
    // why most tests press X first and then find p1.jpg shown. The cache test calls it again to
    // get a second window after the first is destroyed.
    std::unique_ptr<TMainForm> Start()
    {
        auto f = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        f->ApplyWindowSize();
        f->State.PhotoFolderNo = 0;
        f->State.CurrentFolder = photos.path();
        BuildPhotoList(f->State);
        f->State.CurrentPhoto = 1;
        f->Strip().DrawStrip(1, false);
        return f;
    }

    // Keys are sent synchronously to the DummyBtn control rather than to the form. WaitForOpen
    // runs before returning, so the assertions that follow see the state left once the key has
    // been handled.
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Control<QPushButton>(*form, "DummyBtn"), &press);
        WaitForOpen(*form);
    }

    // Runs work on the next modal dialog of type T once it is open.
    template <class T>
    void OnDialog(std::function<void(T*)> work)
    {
        // The work is queued on a zero timer because the call that opens the dialog blocks in the
        // dialog's modal loop, and the timer fires inside that loop. It must therefore be set up
        // before the key or menu trigger. A failed ASSERT_NE returns only from this lambda, so
        // work is skipped when no dialog of type T appears.
        QTimer::singleShot(0, [work] {
            T* dialog = nullptr;
            WaitUntil([&] { return (dialog = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr; });
            ASSERT_NE(dialog, nullptr);
            work(dialog);
        });
    }

    void EditDisplayedPhoto()
    {
        // 32 is the brightness the first save test reads back from the Kvo file.
        form->State.PhotoBrightness = 32;
        form->State.PhotoEdited = true;
    }

    QStringList KvoFiles() const { return QDir(photos.path()).entryList({"*.kvo"}, QDir::Files); }
    QString Questions() const
    {
        // Joins each recorded dialog's lines with '|' and separates dialogs with newlines, for
        // failure messages.
        QStringList all;
        for (const QStringList& lines : dialogs.shown) all << lines.join('|');
        return all.join('\n');
    }

    TempFolder program, runtime, photos;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(KvoWindowTest, SteppingAwayFromAnEditedPhotoAsksOnceAndSavesOnYes)
{
    Key(Qt::Key_X);
    ASSERT_EQ(form->State.DisplayedPhoto, "p1.jpg");
    EditDisplayedPhoto();
    // Answer 1 accepts the save. The Kvo name is the photo name with its dot turned into an
    // underscore plus ".kvo", so p1.jpg gives p1_jpg.kvo.
    dialogs.answers = {1};
    Key(Qt::Key_X);
    EXPECT_EQ(dialogs.shown.size(), 1) << Questions().toStdString();
    EXPECT_EQ(KvoFiles(), QStringList{"p1_jpg.kvo"});
    KvoState stored;
    ASSERT_TRUE(ReadKvoFile(photos.file("p1_jpg.kvo"), stored));
    EXPECT_EQ(stored.Brightness, 32);
    EXPECT_EQ(form->State.DisplayedPhoto, "p2.jpg");
    EXPECT_FALSE(form->State.PhotoEdited);
    // The Kvo file stands in for its photo in the list.
    EXPECT_EQ(form->State.PhotoList[1].Name, "p1_jpg.kvo");
}

TEST_F(KvoWindowTest, SteppingAwayAndAnsweringNoDropsTheEdits)
{
    Key(Qt::Key_X);
    EditDisplayedPhoto();
    // Answer 2 declines the save. No Kvo file is written and the edit is dropped.
    dialogs.answers = {2};
    Key(Qt::Key_X);
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(KvoFiles().isEmpty());
    EXPECT_EQ(form->State.DisplayedPhoto, "p2.jpg");
    Key(Qt::Key_Z);  // back again: shown unedited, nothing asked
    EXPECT_EQ(form->State.DisplayedPhoto, "p1.jpg");
    EXPECT_EQ(form->State.PhotoBrightness, 0);
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(KvoWindowTest, ClosingWithEditsAsksOnceAndSaves)
{
    Key(Qt::Key_X);
    EditDisplayedPhoto();
    dialogs.answers = {1};
    // close() returns true after the single prompt is answered yes, so the close is not cancelled.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(KvoFiles(), QStringList{"p1_jpg.kvo"});
}

TEST_F(KvoWindowTest, F6SavesUnderANewNumberWithTheComment)
{
    Key(Qt::Key_X);
    // F6 opens the save dialog, whose number list has 21 rows. AddSaveBtn takes a new number,
    // giving the name p1_jpg-001.kvo. With KoteiChk checked, the current CommentPosition is stored
    // as FixedComment.
    OnDialog<TKvoSaveForm>([](TKvoSaveForm* d) {
        EXPECT_EQ(d->FileNameLbl->text(), "p1.jpg");
        EXPECT_EQ(d->BangouLst->count(), 21);
        d->CommentMemo->setPlainText("夕焼け");
        d->KoteiChk->setChecked(true);
        d->AddSaveBtn->click();
    });
    Key(Qt::Key_F6);
    EXPECT_EQ(KvoFiles(), QStringList{"p1_jpg-001.kvo"});
    KvoState stored;
    ASSERT_TRUE(ReadKvoFile(photos.file("p1_jpg-001.kvo"), stored));
    EXPECT_EQ(stored.Comment, "夕焼け");
    EXPECT_EQ(stored.FixedComment, form->State.CommentPosition);
    EXPECT_EQ(form->State.DisplayedPhoto, "p1_jpg-001.kvo");
    EXPECT_EQ(form->State.PhotoList[form->State.CurrentPhoto].Name, "p1_jpg-001.kvo");
    // The saved comment is drawn over the view at once.
    EXPECT_FALSE(Control<DibView>(*form, "CommentImg1")->isHidden());
}

TEST_F(KvoWindowTest, SelectingNoRowRefusesTheSave)
{
    Key(Qt::Key_X);
    OnDialog<TKvoSaveForm>([](TKvoSaveForm* d) {
        d->BangouLst->setCurrentRow(5);  // a blank filler
        // Saving with that row refuses and keeps the dialog open. One message is recorded, and its
        // second line is checked below. reject then closes the dialog so that F6 returns.
        d->SaveBtn->click();
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    Key(Qt::Key_F6);
    EXPECT_TRUE(KvoFiles().isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][1], "このボタンを押すと保存できます。");
}

TEST_F(KvoWindowTest, CommentsLieOverTheViewAndFollowF7AndF8)
{
    // The Kvo file is written in CP932 with CRLF line ends. Rebuilding the list makes it the entry
    // that X then displays, as p1_jpg.kvo.
    photos.write("p1_jpg.kvo", TextFile::EncodeCp932(KvoLines([] {
                                                      KvoState s;
                                                      s.Comment = "ー、「海」";
                                                      return s;
                                                  }()).join("\r\n") + "\r\n"));
    BuildPhotoList(form->State);
    form->State.CommentDisplay = 1;
    form->State.CommentPosition = 1;
    Key(Qt::Key_X);
    ASSERT_EQ(form->State.DisplayedPhoto, "p1_jpg.kvo");
    auto* image = Control<DibView>(*form, "CommentImg1");
    const Dib photoBefore = form->View().Picture();
    EXPECT_FALSE(image->isHidden());
    const QRect below = image->geometry();
    // With the comment below, its image ends two pixels above the view's bottom edge.
    EXPECT_EQ(below.bottom() + 1, form->State.ViewHeight - 2);

    Key(Qt::Key_F7);  // below -> left, vertical
    EXPECT_EQ(form->State.CommentPosition, 3);
    EXPECT_TRUE(form->MenuItem("CommentHidariMenu")->isChecked());
    EXPECT_EQ(image->geometry().left(), 3);
    EXPECT_GT(image->height(), image->width());
    // F7 steps the position through 1, 3, 2 and 4. The image sits at left edge 3, then top 2, then
    // with its right edge 3 pixels inside the view width.
    Key(Qt::Key_F7);
    EXPECT_EQ(form->State.CommentPosition, 2);
    EXPECT_EQ(image->geometry().top(), 2);
    Key(Qt::Key_F7);
    EXPECT_EQ(form->State.CommentPosition, 4);
    EXPECT_EQ(image->geometry().right() + 1, form->State.ViewWidth - 3);
    EXPECT_TRUE(form->View().Picture() == photoBefore);  // the photo is never redrawn for a comment

    // F8 switches CommentDisplay off and on again, hiding and showing the image with no dialog.
    Key(Qt::Key_F8);
    EXPECT_EQ(form->State.CommentDisplay, 0);
    EXPECT_TRUE(image->isHidden());
    Key(Qt::Key_F8);
    EXPECT_FALSE(image->isHidden());
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // A photo that fixes its comment as hidden says so when comments are switched on.
    form->State.PhotoFixedComment = -1;
    // Turning comments off and then on through the menu is what re-checks the PhotoFixedComment of
    // -1: the image stays hidden and exactly one notice is recorded.
    form->MenuItem("CommentNoneMenu")->trigger();
    form->MenuItem("CommentOkMenu")->trigger();
    EXPECT_TRUE(image->isHidden());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], "この写真は、「コメント表示しない」");
}

TEST_F(KvoWindowTest, ExportWritesTheViewWithTheCameraData)
{
    Key(Qt::Key_X);
    const QString target = photos.file("out/p1_s.jpg");
    QDir().mkpath(photos.file("out"));
    // A stale file already sits at the target. Decoding it afterwards as 640 x 480 shows that the
    // export replaced it.
    photos.write("out/p1_s.jpg", "old");
    dialogs.paths = {photos.file("out/p1_s")};  // the extension may be left out
    dialogs.answers = {1};                      // cut the black bars around the 640 x 480 photo
    OnDialog<TPhotoSaveForm>([](TPhotoSaveForm* d) {
        EXPECT_EQ(d->GashitsuLbl->text(), "画質８→");
        // Moving the slider to 10 relabels the quality, and the chosen step is kept afterwards as
        // JpegQualityStep.
        d->JpegQBar->setValue(10);
        EXPECT_EQ(d->GashitsuLbl->text(), "画質10→");
        d->KetteiBtn->click();
    });
    form->MenuItem("N16")->trigger();
    EXPECT_EQ(form->State.JpegQualityStep, 10);
    Dib saved;
    ASSERT_TRUE(JpegCodec::Decode(target, saved));
    ASSERT_EQ(saved.Width(), 640);
    ASSERT_EQ(saved.Height(), 480);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], "画像に非表示部分（縦横比の関係でできた黒い部分）");
    // The saved picture is the one on view, within JPEG error.
    const Dib& view = form->View().Picture();
    // The 640 x 480 photo sits centred in the 800 x 600 view. That leaves 80-pixel side bars and
    // 60-pixel top and bottom bars, hence the offsets y + 60 and x + 80 * 3 when comparing. The
    // mean byte difference must stay under 3.
    double difference = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640 * 3; ++x) difference += std::abs(saved.Row(y)[x] - view.Row(y + 60)[x + 80 * 3]);
    EXPECT_LT(difference / (640 * 480 * 3), 3.0);
    const PhotoInfo info = ReadPhotoInfo(target);
    EXPECT_FALSE(info.CameraLbl.isEmpty());
    EXPECT_GT(info.Export.ExifBlockLength, 0);
}

// On a wide-gamut screen a panorama is saved in sRGB pane by pane: the pane
// of a photo that declares its colours goes back from the screen's space,
// an untagged photo's pane is saved as shown.
TEST_F(KvoWindowTest, APanoramaIsSavedInSrgbPaneByPane)
{
    // Sets Display P3 as the screen profile for this test only. The destructor clears it even when
    // an assertion returns early, so later tests run without a display profile.
    struct WideScreen {
        WideScreen() { ColourManagement::SetDisplayProfile(QColorSpace(QColorSpace::DisplayP3).iccProfile()); }
        ~WideScreen() { ColourManagement::SetDisplayProfile({}); }
    } wideScreen;
    const QByteArray adobe = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    // Only p2 is re-written with an Adobe RGB profile; p1 stays untagged.
    photos.write("p2.jpg", WithIccProfile(ReadAll(photos.file("p2.jpg")), adobe));
    BuildPhotoList(form->State);
    Key(Qt::Key_X);
    form->MenuItem("PanoramicMenu")->trigger();  // p1 on the left, p2 on the right
    WaitForOpen(*form);
    ASSERT_EQ(form->State.PanoramaMode, 1);
    dialogs.paths = {photos.file("pano.bmp")};
    OnDialog<TPhotoSaveForm>([](TPhotoSaveForm* d) {
        d->BmpBtn->setChecked(true);
        d->KetteiBtn->click();
    });
    form->MenuItem("HenshuSaveMenu")->trigger();
    Dib saved;
    ASSERT_TRUE(saved.LoadBmp(photos.file("pano.bmp")));
    const Dib& view = form->View().Picture();
    ASSERT_EQ(saved.Width(), view.Width());
    const QColorTransform back = QColorSpace(QColorSpace::DisplayP3).transformationToColorSpace(QColorSpace::SRgb);
    // Compares the middle row, skipping 2 pixels on each side of the seam between panes. The left
    // pane must match byte for byte. The right pane must equal the P3-to-sRGB mapping of the shown
    // pixels within 2 per channel, reading bytes in B, G, R order. It must also differ somewhere,
    // which shows that a conversion ran.
    const int y = view.Height() / 2;
    int leftChanged = 0, rightFar = 0, rightChanged = 0;
    for (int x = 0; x < view.Width(); ++x) {
        const uint8_t* shown = view.Row(y) + 3 * x;
        const uint8_t* file = saved.Row(y) + 3 * x;
        const bool same = std::equal(shown, shown + 3, file);
        if (x < view.Width() / 2 - 2) {
            leftChanged += !same;
        } else if (x > view.Width() / 2 + 2) {
            const QRgb srgb = back.map(qRgb(shown[2], shown[1], shown[0]));
            rightFar += std::abs(qRed(srgb) - file[2]) > 2 || std::abs(qGreen(srgb) - file[1]) > 2 ||
                        std::abs(qBlue(srgb) - file[0]) > 2;
            rightChanged += !same;
        }
    }
    EXPECT_EQ(leftChanged, 0) << "the untagged photo's pane";
    EXPECT_EQ(rightFar, 0) << "the Adobe RGB photo's pane, back from P3";
    EXPECT_GT(rightChanged, 0);
}

TEST_F(KvoWindowTest, TheCacheIsPrunedAtTheFirstCloseOfAMonthOnly)
{
    const QString stale = program.file("Thumbnail/01/Gone");
    // Recreates the stale cache folder before each close, so the second close has something it
    // could prune.
    auto closeOnce = [&] {
        QDir().mkpath(stale);
        program.write("Thumbnail/01/Gone/x_jpg.bmp", "b");
        // The first close prunes the cache and stores the startup date's year and month as
        // CachePruneMonth. The second window closes with the same month stored and leaves the
        // folder.
        form->StartupDate = QDate(2031, 4, 9);
        EXPECT_TRUE(form->close());
        // The window is destroyed after each close so that Start can build a fresh one.
        form.reset();
    };
    closeOnce();
    EXPECT_FALSE(QFileInfo::exists(stale));
    Settings stored;
    ASSERT_TRUE(SettingsFile::Load(program.file("Kuvolia-ini.dat"), stored));
    EXPECT_EQ(stored.CachePruneMonth, "203104");

    form = Start();
    closeOnce();
    EXPECT_TRUE(QFileInfo::exists(stale));  // same month: left alone
}

TEST_F(KvoWindowTest, ClosingEmptiesTempButNeverFollowsALinkOutOfIt)
{
    TempFolder outside;
    outside.write("keep/photo.jpg", "precious");
    program.write("Temp/zip1/member.jpg", "x");
    // One link in Temp points to a folder outside it, and another link inside a subfolder points
    // to a file outside. After the close, Temp must hold no entry at all, hidden or system
    // included, while the file outside keeps its bytes.
    ASSERT_TRUE(QFile::link(outside.file("keep"), program.file("Temp/link")));
    ASSERT_TRUE(QFile::link(outside.file("keep/photo.jpg"), program.file("Temp/zip1/filelink")));
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(QDir(program.file("Temp")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(ReadAll(outside.file("keep/photo.jpg")), "precious");
}

TEST_F(KvoWindowTest, ACommentOfNineLinesIsCutBackToEight)
{
    Key(Qt::Key_X);
    QString kept;
    OnDialog<TKvoSaveForm>([&kept](TKvoSaveForm* d) {
        // 400 copies of one character overflow the memo. What the memo keeps is read back to check
        // that it was cut to between 41 and 399 characters, and one message is recorded.
        d->CommentMemo->setPlainText(QString(400, QChar(0x3042)));
        kept = d->CommentMemo->toPlainText();
        d->reject();
    });
    Key(Qt::Key_F6);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], "コメントの長さが、範囲を超えています。");
    EXPECT_GT(kept.size(), 40);
    EXPECT_LT(kept.size(), 400);
    EXPECT_TRUE(KvoFiles().isEmpty());
}

TEST_F(KvoWindowTest, TheRenumberDialogMovesAKvoFileToAnotherNumber)
{
    // The added file numbered 002 lands at list index 2, and OpenPhoto displays it directly
    // without a key.
    photos.write("p1_jpg-002.kvo", TextFile::LinesBytes(KvoLines(KvoState{})));
    BuildPhotoList(form->State);
    form->State.CurrentPhoto = 2;
    ASSERT_EQ(form->State.PhotoList[2].Name, "p1_jpg-002.kvo");
    form->OpenPhoto(2);
    WaitForOpen(*form);
    ASSERT_EQ(form->State.DisplayedPhoto, "p1_jpg-002.kvo");
    OnDialog<TKvoRenameForm>([](TKvoRenameForm* d) {
        // The dialog opens on row 2, the file's own number, while row 1 shows number 001 as empty.
        // One message is recorded over the two Rename clicks.
        EXPECT_EQ(d->BangouLst->currentRow(), 2);
        EXPECT_EQ(d->BangouLst->item(1)->text(), "  空001");
        d->RenameBtn->click();  // its own number: refused, the dialog stays
        EXPECT_TRUE(d->isVisible());
        d->BangouLst->setCurrentRow(1);
        d->RenameBtn->click();
    });
    Key(Qt::Key_F2);
    EXPECT_EQ(KvoFiles(), QStringList{"p1_jpg-001.kvo"});
    EXPECT_EQ(form->State.DisplayedPhoto, "p1_jpg-001.kvo");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][1], "このボタンを押すとリネームできます。");

    // "元画像のリネーム" hands over to the photo rename: the photo and its
    // Kvo files take the new name together.
    OnDialog<TKvoRenameForm>([this](TKvoRenameForm* d) {
        // The rename dialog's handler is queued from inside this handler, before MotoGazouBtn is
        // clicked, because that click opens the rename dialog modally and blocks.
        OnDialog<TRenameForm>([](TRenameForm* rename) {
            EXPECT_EQ(rename->OldNameLbl->text(), "p1.jpg");
            rename->NewNameEdit->setText("trip");
            rename->KetteiBtn->click();
        });
        d->MotoGazouBtn->click();
    });
    Key(Qt::Key_F2);
    EXPECT_EQ(KvoFiles(), QStringList{"trip_jpg-001.kvo"});
    EXPECT_TRUE(QFileInfo::exists(photos.file("trip.jpg")));
    EXPECT_FALSE(QFileInfo::exists(photos.file("p1.jpg")));
}

TEST_F(KvoWindowTest, TheWholeZoomedPhotoIsSavedAtItsZoomedSizeWithoutComment)
{
    photos.write("p1_jpg.kvo", TextFile::LinesBytes(KvoLines([] {
                     KvoState s;
                     s.Comment = "コメント";
                     s.ZoomActive = true;
                     s.ZoomRatio = 1.0;  // 640 pixels shown across the 800-pixel view: 125 %
                     return s;
                 }())));
    BuildPhotoList(form->State);
    // Fast mode makes the save ask the quality question, which answers {1} accepts. The test then
    // checks that fast mode was restored.
    form->State.QualityMode = 1;
    Key(Qt::Key_X);
    ASSERT_TRUE(form->State.ZoomActive);
    dialogs.answers = {1};  // show it in high quality first
    dialogs.paths = {photos.file("whole.bmp")};
    OnDialog<TPhotoSaveForm>([](TPhotoSaveForm* d) {
        d->BmpBtn->setChecked(true);
        d->ZentaiChk->setChecked(true);
        d->KetteiBtn->click();
    });
    form->MenuItem("HenshuSaveMenu")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);  // only the quality question, no black-bar question
    EXPECT_EQ(dialogs.shown[0][0], "現在、写真が「高速モード」で表示されています。");
    EXPECT_EQ(form->State.QualityMode, 1);  // switched back afterwards
    Dib saved;
    ASSERT_TRUE(saved.LoadBmp(photos.file("whole.bmp")));
    // An 800 x 600 file is the zoomed view size, not the photo's 640 x 480.
    ASSERT_EQ(saved.Width(), 800);
    ASSERT_EQ(saved.Height(), 600);  // row 590 is read below
    // No comment strip at the bottom left: the photo's own pixels are there.
    const uint8_t* corner = saved.Row(590) + 3 * 10;
    EXPECT_FALSE(corner[0] == 0 && corner[1] == 0 && corner[2] == 0);
}

TEST_F(KvoWindowTest, TheSaveButtonExplainsItselfWithoutAPhoto)
{
    // No key was pressed, so no photo is shown. The click records a single explanatory message of
    // 8 lines.
    Control<QPushButton>(*form, "SaveBtn")->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], "このボタンは、現在表示されている写真を");
    EXPECT_EQ(dialogs.shown[0].size(), 8);
}
