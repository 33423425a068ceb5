// The strip and the navigation keys of the main window, on real JPEGs.
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "display/forms/PhotoView.h"
#include "folders/PhotoList.h"
#include "folders/forms/FolderPanel.h"
#include "platform/forms/DibView.h"
#include "platform/forms/WindowPlacement.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class MainStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramFolder(program, runtime);
        for (int i = 1; i <= 12; ++i) {
            Dib d(160, 120);
            d.Fill(uint8_t(i * 20), 100, 50);
            JpegCodec::EncodeToFile(photos.file(QString("p%1.jpg").arg(i, 2, 10, QChar('0'))), d, 90);
        }
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        form->State.PhotoFolderNo = 0;
        form->State.CurrentFolder = photos.path();
        BuildPhotoList(form->State);
        form->Strip().DrawStrip(1, false);
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(Control<QPushButton>(*form, "DummyBtn"), &press);
        WaitForOpen(*form);
    }

    uint8_t CellRed(int cell) const { return Control<DibView>(*form, QString("ThumbImg%1").arg(cell))->Picture().Row(30)[3 * 40 + 2]; }

    TempFolder program, runtime, photos;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(MainStripTest, CellsShowThumbnailsAroundTheCurrentPhoto)
{
    EXPECT_EQ(form->State.CurrentPhoto, 1);
    for (int cell = 1; cell <= 3; ++cell) EXPECT_EQ(CellRed(cell), 128) << cell;  // grey
    EXPECT_NEAR(CellRed(4), 20, 12);   // p01
    EXPECT_NEAR(CellRed(8), 100, 12);  // p05
    EXPECT_TRUE(form->State.PhotoList[5].ThumbLoaded);
    EXPECT_FALSE(form->State.PhotoList[6].ThumbLoaded);  // only the cells in view
}

TEST_F(MainStripTest, ClickingACellOpensItsPhoto)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 30), QPointF(40, 30), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40, 30), QPointF(40, 30), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Control<DibView>(*form, QString("ThumbImg%1").arg(6)), &press);
    QApplication::sendEvent(Control<DibView>(*form, QString("ThumbImg%1").arg(6)), &release);
    WaitForOpen(*form);
    EXPECT_EQ(form->State.CurrentPhoto, 3);
    EXPECT_EQ(form->State.DisplayedPhoto, "p03.jpg");
    EXPECT_NEAR(CellRed(4), 60, 12);  // the strip centred on it
}

TEST_F(MainStripTest, KeysStepThroughPhotosAndPageTheStrip)
{
    Key(Qt::Key_X);  // opens the centred photo first
    EXPECT_EQ(form->State.DisplayedPhoto, "p01.jpg");
    Key(Qt::Key_X);
    EXPECT_EQ(form->State.DisplayedPhoto, "p02.jpg");
    Key(Qt::Key_Z);
    EXPECT_EQ(form->State.DisplayedPhoto, "p01.jpg");
    Key(Qt::Key_S);
    EXPECT_EQ(form->State.CurrentPhoto, 9);
    EXPECT_EQ(form->State.DisplayedPhoto, "p01.jpg");  // paging does not open
    Key(Qt::Key_G);
    EXPECT_EQ(form->State.CurrentPhoto, 10);
    Key(Qt::Key_W);
    EXPECT_EQ(form->State.CurrentPhoto, 12);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(form->State.CurrentPhoto, 4);
    Key(Qt::Key_Q);
    EXPECT_EQ(form->State.CurrentPhoto, 1);
    Key(Qt::Key_Up);  // left to right: Up is the next photo
    EXPECT_EQ(form->State.DisplayedPhoto, "p02.jpg");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(MainStripTest, F12WithoutAPhotoExplainsItself)
{
    Key(Qt::Key_F12);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], QStringLiteral("『Ｆ12』キーは、写真の画質効果モードを"));
    EXPECT_EQ(form->State.GlobalEffect, 1);
}

TEST_F(MainStripTest, HoverShowsTheNameLabelAndTagAndClearsThem)
{
    form->show();
    const uint8_t before = Control<DibView>(*form, QString("ThumbImg%1").arg(5))->Picture().Row(44)[3 * 60];
    form->Strip().SetHoverControl(Control<DibView>(*form, QString("ThumbImg%1").arg(5)));
    form->Strip().TrackHover();
    EXPECT_EQ(form->Strip().HoverCell(), 5);
    EXPECT_TRUE(Control<DibView>(*form, "NameImg")->isVisible());
    EXPECT_EQ(Control<DibView>(*form, "NameImg")->width(), 77);  // 76-pixel label for a short name
    EXPECT_EQ(Control<DibView>(*form, QString("ThumbImg%1").arg(5))->Picture().Row(44)[3 * 60], 208);  // pale yellow tag
    form->Strip().ClearHighlight();
    EXPECT_FALSE(Control<DibView>(*form, "NameImg")->isVisible());
    EXPECT_EQ(Control<DibView>(*form, QString("ThumbImg%1").arg(5))->Picture().Row(44)[3 * 60], before);
}

// X parks the pointer on the selection while the photo changes, and Q
// redraws the strip with the hover re-evaluated. With the pointer outside
// the window, nothing stays highlighted afterwards.
TEST_F(MainStripTest, AStepWithThePointerOutsideLeavesNoHover)
{
    form->State.StartupDone = true;  // keeps the test's folder on activation
    form->show();
    ASSERT_TRUE(WaitUntil([&] { return form->isVisible(); }));
    const QPoint outside = form->frameGeometry().bottomRight() + QPoint(200, 200);
    for (int key : {Qt::Key_X, Qt::Key_X, Qt::Key_Q}) {
        QCursor::setPos(outside);
        QApplication::processEvents();
        Key(key);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();  // the pointer's moves arrive
        EXPECT_EQ(form->Strip().HoverCell(), 0) << key;
        EXPECT_FALSE(Control<DibView>(*form, "NameImg")->isVisible()) << key;
        if (PointerMovable()) {
            EXPECT_EQ(QCursor::pos(), outside);  // where the window system lets the test move it
        }
    }
    EXPECT_EQ(form->State.DisplayedPhoto, "p02.jpg");
    EXPECT_EQ(form->State.CurrentPhoto, 1);  // Q pages to the first photo without opening it
}
