// The strip and the wide window filled by the worker threads, and the photo
// ahead decoded before its key: each cell is painted as its thumbnail comes,
// every cell ends showing what it showed when all was made on the spot, a
// page left before its thumbnails are made drops them, and stepping shows
// pixel for pixel what a decode on opening shows, also for a file changed
// after it was decoded ahead.
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "display/PhotoPrefetch.h"
#include "display/forms/PhotoView.h"
#include "folders/PhotoList.h"
#include "platform/forms/DibView.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/Strip.h"
#include "thumbnails/ThumbnailFeed.h"
#include "thumbnails/forms/ThumbPanel.h"
#include "thumbnails/forms/WideThumb.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int Photos = 60;

QString nameOf(int i) { return QString("p%1.jpg").arg(i, 2, 10, QChar('0')); }

class BackgroundWorkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Big enough to be made in the background; each photo its own picture.
        shared = new TempFolder;
        for (int i = 1; i <= Photos; ++i)
            JpegCodec::EncodeToFile(shared->file(nameOf(i)), SyntheticPhoto(720, 540, uint32_t(i)), 92);
    }
    static void TearDownTestSuite() { delete shared; }

    void SetUp() override
    {
        ASSERT_GE(QFileInfo(shared->file(nameOf(1))).size(), ThumbnailFeed::SmallFileBytes);
        UseProgramFolder(program, runtime);
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        form->show();
        ASSERT_TRUE(WaitUntil([&] { return form->State.StartupDone; }));
        List(shared->path(), 1);
    }

    void List(const QString& folder, int stripDirection)
    {
        ViewerState& s = form->State;
        s.PhotoFolderNo = 0;  // nothing cached: every thumbnail is decoded
        s.CurrentFolder = folder;
        s.StripDirection = stripDirection;
        BuildPhotoList(s);
        s.CurrentPhoto = 1;
    }

    ThumbnailFeed& Feed() const { return form->Strip().Feed(); }
    DibView* Cell(int cell) const
    {
        const QString name = QString("ThumbImg%1").arg(cell);
        return cell <= 8 ? Control<DibView>(form->Strip(), name) : Control<DibView>(form->WideThumbs(), name);
    }
    bool Grey(int cell) const { return Rgb(Cell(cell)->Picture(), 40, 30) == 0x808080; }
    static uint32_t Rgb(const Dib& d, int x, int y)
    {
        const uint8_t* p = d.Row(y) + 3 * x;
        return uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
    }
    std::map<int, Dib> CellPictures(int lastCell) const
    {
        std::map<int, Dib> pictures;
        for (int c = 1; c <= lastCell; ++c) pictures[c] = Cell(c)->Picture();
        return pictures;
    }
    void Unload()
    {
        for (int i = 1; i <= form->State.PhotoCount; ++i) form->State.PhotoList[i].ThumbLoaded = false;
    }
    bool AllMade() const { return Feed().Pool()->Idle(); }

    static TempFolder* shared;
    TempFolder program, runtime;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};
TempFolder* BackgroundWorkTest::shared = nullptr;

TEST_F(BackgroundWorkTest, CellsArePaintedAsTheirThumbnailsComeAndEndAsMadeOnTheSpot)
{
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        List(shared->path(), direction);
        form->State.CurrentPhoto = 20;
        // Made on the spot: the pictures every cell must end with.
        Feed().SetBackground(false);
        form->Strip().DrawStrip(1, false);
        const std::map<int, Dib> onTheSpot = CellPictures(8);
        Unload();

        Feed().SetBackground(true);
        std::vector<int> paintedAsLoaded;
        auto watch = QObject::connect(&Feed(), &ThumbnailFeed::loaded, [&](int index) {
            const int cell = index - Strip::CellEntry(form->State.CurrentPhoto, 1, direction) + 1;
            if (cell < 1 || cell > 8) return;
            // The cell shows it the moment the entry has it.
            EXPECT_TRUE(Cell(cell)->Picture() == onTheSpot.at(cell)) << "cell " << cell;
            paintedAsLoaded.push_back(cell);
        });
        form->Strip().DrawStrip(1, false);
        // Nothing was decoded on the UI thread: the cells wait in grey.
        for (int c = 1; c <= 8; ++c) EXPECT_TRUE(Grey(c)) << "cell " << c;
        ASSERT_TRUE(WaitUntil([&] { return paintedAsLoaded.size() == 8; }, 30000));
        QObject::disconnect(watch);
        EXPECT_TRUE(CellPictures(8) == onTheSpot);
        ASSERT_TRUE(WaitUntil([&] { return AllMade(); }, 30000));
        // The pages on both sides were made ahead too.
        const int first = Strip::CellEntry(20, 1, direction);
        for (int i : {first - 8, first - 1, first + 8, first + 15})
            EXPECT_TRUE(form->State.PhotoList[i].ThumbLoaded) << "entry " << i;
        Unload();
    }
}

TEST_F(BackgroundWorkTest, WideWindowFillsAll47CellsAsOnTheSpot)
{
    Feed().SetBackground(false);
    form->KeyDown(Qt::Key_C, Qt::NoModifier);
    ASSERT_TRUE(form->WideThumbs().isVisible());
    const std::map<int, Dib> onTheSpot = CellPictures(TWideThumbForm::LastCell);
    form->WideThumbs().Close();
    Unload();

    Feed().SetBackground(true);
    // The main window's own activation, still queued, would close it.
    WaitUntil([] { return false; }, 300);
    form->KeyDown(Qt::Key_C, Qt::NoModifier);
    ASSERT_TRUE(form->WideThumbs().isVisible());
    int grey = 0;
    for (int c = 4; c <= TWideThumbForm::LastCell; ++c) grey += Grey(c);
    EXPECT_EQ(grey, TWideThumbForm::LastCell - 3) << "cells 4..47 wait for the workers";
    ASSERT_TRUE(WaitUntil([&] { return CellPictures(TWideThumbForm::LastCell) == onTheSpot; }, 30000));
    EXPECT_TRUE(form->WideThumbs().isVisible());
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(Grey(c)) << "before the first photo";
}

TEST_F(BackgroundWorkTest, PageLeftBeforeItsThumbnailsAreMadeDropsThem)
{
    ThumbnailPool& pool = *Feed().Pool();
    pool.Hold(true);
    form->Strip().DrawStrip(1, false);  // photos 1..4 in view, 5..12 ahead
    form->State.CurrentPhoto = Photos;  // the end, before any was made
    form->Strip().DrawStrip(1, false);
    pool.Hold(false);
    ASSERT_TRUE(WaitUntil([&] { return pool.Idle(); }, 30000));
    QApplication::processEvents();
    for (int i = 1; i <= 12; ++i) EXPECT_FALSE(form->State.PhotoList[i].ThumbLoaded) << "entry " << i;
    // Only the last page and the one before it were made.
    EXPECT_EQ(pool.MadeCount(), 4 + 8);
    for (int i = Photos - 11; i <= Photos; ++i) EXPECT_TRUE(form->State.PhotoList[i].ThumbLoaded) << "entry " << i;
}

// The view after each of `steps` X presses from photo 1, and how many of
// those photos were decoded ahead.
std::vector<Dib> StepThrough(TMainForm& form, int steps, bool ahead, const std::function<void(int)>& beforeStep = {})
{
    PhotoPrefetch* prefetch = ActivePrefetch();
    EXPECT_TRUE(prefetch);
    std::unique_ptr<PhotoPrefetch> kept;
    if (!ahead) SetActivePrefetch(nullptr);
    form.State.CurrentPhoto = 1;
    form.Strip().DrawStrip(1, false);
    form.OpenPhoto(1);
    WaitForOpen(form);
    std::vector<Dib> views{form.View().Picture()};
    for (int k = 1; k <= steps; ++k) {
        if (ahead) { EXPECT_TRUE(WaitUntil([&] { return prefetch->Idle(); }, 30000)); }
        if (beforeStep) beforeStep(k);
        form.KeyDown(Qt::Key_X, Qt::NoModifier);
        WaitForOpen(form);
        EXPECT_EQ(form.State.CurrentPhoto, k + 1);
        views.push_back(form.View().Picture());
    }
    SetActivePrefetch(prefetch);
    return views;
}

TEST_F(BackgroundWorkTest, SteppingShowsTheSamePixelsWithThePhotoAhead)
{
    PhotoPrefetch* prefetch = ActivePrefetch();
    ASSERT_TRUE(prefetch);
    const std::vector<Dib> plain = StepThrough(*form, 5, false);
    const int before = prefetch->DecodeCount();
    const std::vector<Dib> ahead = StepThrough(*form, 5, true);
    ASSERT_EQ(plain.size(), ahead.size());
    for (size_t k = 0; k < plain.size(); ++k) EXPECT_TRUE(plain[k] == ahead[k]) << "step " << k;
    EXPECT_GE(prefetch->DecodeCount() - before, 5) << "the photos were decoded ahead";
    ASSERT_TRUE(WaitUntil([&] { return prefetch->Idle(); }, 30000));
    // Held: the next and the previous photo, no more.
    EXPECT_TRUE(prefetch->Ready(shared->file(nameOf(7))));
    EXPECT_TRUE(prefetch->Ready(shared->file(nameOf(5))));
    EXPECT_LE(prefetch->HeldPixels(), 2 * 720 * 540);
}

TEST_F(BackgroundWorkTest, FileChangedAfterItWasDecodedAheadIsDecodedAgain)
{
    TempFolder own;
    for (int i = 1; i <= 3; ++i)
        JpegCodec::EncodeToFile(own.file(nameOf(i)), SyntheticPhoto(720, 540, uint32_t(i)), 92);
    List(own.path(), 1);
    // Photo 2 replaced once it is decoded ahead, in place (same inode).
    const QByteArray replacement = JpegCodec::Encode(SyntheticPhoto(720, 540, 99), 92);
    auto replace = [&](int step) {
        if (step != 1) return;
        ASSERT_TRUE(ActivePrefetch()->Ready(own.file(nameOf(2))));
        QFile file(own.file(nameOf(2)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(replacement);
    };
    const std::vector<Dib> ahead = StepThrough(*form, 1, true, replace);
    const std::vector<Dib> plain = StepThrough(*form, 1, false);  // the new file, decoded on opening
    EXPECT_TRUE(ahead[1] == plain[1]);
    EXPECT_FALSE(ahead[1] == ahead[0]);
}

}  // namespace
