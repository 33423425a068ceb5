// The photo on a scaled screen. CTest runs these once as they are and once
// at QT_SCALE_FACTOR=2 on a 2560 x 1600 screen: the expectations follow the
// view's device pixel ratio, so both runs check the same behaviour.
#include "app/forms/CommentFlow.h"
#include "app/forms/ExportFlow.h"
#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"
#include "decode/JpegCodec.h"
#include "display/Render.h"
#include "display/ZoomSteps.h"
#include "display/forms/PhotoView.h"
#include "kvo/forms/PhotoSave.h"
#include "platform/forms/DibView.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A 24-megapixel camera photo, encoded once for all the tests.
const QByteArray& BigPhotoJpeg()
{
    static const QByteArray bytes = JpegCodec::Encode(SyntheticPhoto(6000, 4000, 7), 90);
    return bytes;
}

// What is on screen, in the screen's own dots.
QImage ScreenDots(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB888); }

bool ShowsDotForDot(const QImage& shot, const Dib& picture)
{
    if (shot.width() != picture.Width() || shot.height() != picture.Height()) return false;
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* dib = picture.Row(y);
        const uint8_t* rgb = shot.constScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            if (rgb[3 * x] != dib[3 * x + 2] || rgb[3 * x + 1] != dib[3 * x + 1] || rgb[3 * x + 2] != dib[3 * x])
                return false;
    }
    return true;
}

// The share of 2 x 2 blocks at even places whose four dots are one colour,
// within a rectangle: a picture enlarged twice is all such blocks.
double UniformBlockShare(const QImage& shot, const QRect& area)
{
    int uniform = 0, blocks = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2) {
        const auto* top = reinterpret_cast<const uint8_t*>(shot.constScanLine(y));
        const auto* below = reinterpret_cast<const uint8_t*>(shot.constScanLine(y + 1));
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const uint8_t* a = top + 3 * x;
            const uint8_t* c = below + 3 * x;
            ++blocks;
            uniform += memcmp(a, a + 3, 3) == 0 && memcmp(a, c, 3) == 0 && memcmp(a, c + 3, 3) == 0;
        }
    }
    return blocks ? double(uniform) / blocks : 0.0;
}

// Among the 2 x 2 blocks at even places within `area` that hold any ink
// (dots not of the background colour), the share whose four dots are one
// colour: text enlarged twice is all such blocks, text drawn in the screen's
// dots rarely.
double UniformInkBlockShare(const QImage& shot, const QRect& area, QRgb background)
{
    const uint8_t paper[3] = {uint8_t(qRed(background)), uint8_t(qGreen(background)), uint8_t(qBlue(background))};
    int uniform = 0, blocks = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2) {
        const auto* top = shot.constScanLine(y);
        const auto* below = shot.constScanLine(y + 1);
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const uint8_t* dots[4] = {top + 3 * x, top + 3 * x + 3, below + 3 * x, below + 3 * x + 3};
            if (std::all_of(dots, dots + 4, [&](const uint8_t* d) { return memcmp(d, paper, 3) == 0; })) continue;
            ++blocks;
            uniform += std::all_of(dots, dots + 4, [&](const uint8_t* d) { return memcmp(d, dots[0], 3) == 0; });
        }
    }
    return blocks ? double(uniform) / blocks : 1.0;
}
int DarkDots(const QImage& shot)
{
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 96;
    return dark;
}

double UniformInkBlockShare(const QImage& shot)
{
    return UniformInkBlockShare(shot, shot.rect(), qRgb(0, 0, 0));
}

class ScaledViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramFolder(program, runtime);
        const QString path = photos.file("IMG_0001.JPG");
        photos.write("IMG_0001.JPG", BigPhotoJpeg());
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia", path});
        form->show();
        ASSERT_TRUE(WaitUntil([&] { return form->State.PhotoDisplayed() && form->State.StartupDone; }, 20000));
        QApplication::processEvents();
    }

    TPhotoView& View() const { return form->View(); }
    double Ratio() const { return View().devicePixelRatioF(); }
    // A length of the window in the screen's dots.
    int Dots(int logical) const { return int(std::lround(logical * Ratio())); }
    QString Label(const char* name) const { return Control<QLabel>(*form, name)->text(); }

    // The fitted render of the photo on view into a picture of that many pixels.
    Dib FittedAt(QSize pixels, int* percent = nullptr) const
    {
        ViewerState ref;
        static_cast<PhotoEditState&>(ref) = form->State;
        ref.GlobalEffect = form->State.GlobalEffect;
        ref.GlobalSharpness = form->State.GlobalSharpness;
        ref.QualityMode = form->State.QualityMode;
        ref.SourceImage = form->State.SourceImage;
        ref.ViewWidth = pixels.width();
        ref.ViewHeight = pixels.height();
        DisplayState display;
        Dib out(pixels.width(), pixels.height());
        RenderView(ref, display, out);
        if (percent) *percent = ref.ZoomPercent;
        return out;
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(View().mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&View(), &event);
    }

    // Saves the view as a BMP through the menu's options dialog, keeping the
    // black bars: the file holds every dot of the view.
    Dib SavedView(const QString& name)
    {
        form->State.SaveFormat = 2;
        const QString target = photos.file(name);
        dialogs.paths = {target};
        dialogs.answers = {2};
        QTimer::singleShot(0, [] {
            TPhotoSaveForm* dialog = nullptr;
            WaitUntil([&] { return (dialog = qobject_cast<TPhotoSaveForm*>(QApplication::activeModalWidget())); });
            ASSERT_NE(dialog, nullptr);
            dialog->KetteiBtn->click();
        });
        form->Export().SaveAsImage();
        Dib saved;
        EXPECT_TRUE(saved.LoadBmp(target)) << name.toStdString();
        return saved;
    }

    TempFolder program, runtime, photos;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(ScaledViewTest, TheFittedPhotoIsDrawnInTheScreensOwnDots)
{
    const double ratio = Ratio();
    const QSize dots(Dots(800), Dots(600));
    const Dib& picture = View().Picture();
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), dots);

    // The same picture as the fit into a view of that many pixels at one dot per pixel.
    int percent = 0;
    EXPECT_TRUE(picture == FittedAt(dots, &percent));
    EXPECT_EQ(Label("RitsuLbl"), MagnificationText(percent));
    EXPECT_EQ(percent, int(std::lround(100.0 * dots.width() / 6000)));

    // Shown dot for dot: no enlargement of a smaller picture into 2 x 2 blocks.
    const QImage shot = ScreenDots(View());
    EXPECT_TRUE(ShowsDotForDot(shot, picture));
    const QRect photoArea(0, dots.height() / 4, dots.width(), dots.height() / 2);
    EXPECT_LT(UniformBlockShare(shot, photoArea), 0.2) << "at ratio " << ratio;
}

// The magnification counts photo pixels per screen dot: 100 % shows each
// photo pixel on one dot, whatever the scale of the screen.
TEST_F(ScaledViewTest, ZoomStepsCountPhotoPixelsPerDot)
{
    const QSize dots(Dots(800), Dots(600));
    int percent = int(std::lround(100.0 * dots.width() / 6000));
    ASSERT_EQ(form->State.ZoomPercent, percent);
    for (int step = 0; step < 8 && percent < 100; ++step) {
        percent = *ZoomUpPercent(percent);
        form->KeyDown(Qt::Key_B, Qt::NoModifier);
        ASSERT_EQ(form->State.ZoomPercent, percent);
        EXPECT_EQ(Label("RitsuLbl"), MagnificationText(percent));
        EXPECT_EQ(Label("JoutaiLbl"), QStringLiteral("【ズームモード】"));
    }
    ASSERT_EQ(percent, 100);
    // At 100 % the centre of the view is the centre of the photo, pixel for pixel.
    const Dib& picture = View().Picture();
    ASSERT_EQ(QSize(picture.Width(), picture.Height()), dots);
    const ZoomView& zoom = View().Zoom();
    EXPECT_EQ(zoom.ZoomWidth, 6000);
    Dib expected(dots.width(), dots.height());
    expected.CopyRect(form->State.SourceImage, zoom.ZoomScrollX, zoom.ZoomScrollY, dots.width(), dots.height(), 0, 0);
    // Sharpening and colour effects change the pixels: compare with them off.
    form->State.GlobalSharpness = -1;
    form->State.GlobalEffect = 0;
    form->Viewer().RedrawDisplayedPhoto();
    EXPECT_TRUE(View().Picture() == expected);
    EXPECT_TRUE(ShowsDotForDot(ScreenDots(View()), View().Picture()));

    // Dragging the photo moves it with the pointer: 40 window pixels are 40 x ratio dots.
    const int scrollX = zoom.ZoomScrollX;
    Mouse(QEvent::MouseButtonPress, {400, 300}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {360, 300}, Qt::LeftButton);
    EXPECT_EQ(zoom.ZoomScrollX, scrollX + Dots(40));
    Mouse(QEvent::MouseButtonRelease, {360, 300}, Qt::NoButton);

    form->KeyDown(Qt::Key_N, Qt::NoModifier);
    EXPECT_EQ(Label("RitsuLbl"), MagnificationText(int(std::lround(100.0 * dots.width() / 6000))));
    EXPECT_EQ(Label("JoutaiLbl"), QStringLiteral("【全体を表示中】"));
}

// A double click zooms on the photo point under the pointer, wherever the
// screen puts its dots.
TEST_F(ScaledViewTest, ADoubleClickZoomsOnThePointUnderThePointer)
{
    form->State.ZoomPercent = 33;  // the next step up is 50 %: two photo pixels per dot
    form->State.ZoomScale = ScaleForPercent(33);
    form->KeyDown(Qt::Key_B, Qt::NoModifier);
    ASSERT_EQ(form->State.ZoomPercent, 50);
    ASSERT_EQ(form->State.ZoomFocusX, 3000);  // the photo's centre, in the view's centre
    const QPoint at(200, 300);  // half-way between the view's left edge and its centre
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at), QPointF(View().mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &click);
    EXPECT_EQ(form->State.ZoomPercent, *ZoomUpPercent(50));
    // 200 window pixels left of the centre are 200 x ratio dots, two photo pixels each.
    EXPECT_NEAR(form->State.ZoomFocusX, 3000 - 2 * Dots(200), 2);
    EXPECT_NEAR(form->State.ZoomFocusY, 2000, 2);
}

// The strip keeps its 80 x 60 pictures; a scaled screen shows them blended,
// not as blocks of repeated pixels.
TEST_F(ScaledViewTest, StripThumbnailsAreBlendedOnAScaledScreen)
{
    auto* cell = Control<DibView>(*form, "ThumbImg4");  // the selected cell: the photo on view
    ASSERT_EQ(cell->Picture().Width(), 80);
    // Grey until the thumbnail made in the background is shown.
    ASSERT_TRUE(WaitUntil([&] { return cell->Picture().Row(30)[3 * 40] != 128; }, 20000));
    QApplication::processEvents();
    const QImage shot = ScreenDots(*cell);
    ASSERT_EQ(shot.size(), QSize(Dots(80), Dots(60)));
    if (Ratio() == 1.0) {
        EXPECT_TRUE(ShowsDotForDot(shot, cell->Picture()));
    } else {
        // The photo's rows (the 3:2 photo leaves black bars above and below).
        EXPECT_LT(UniformBlockShare(shot, QRect(0, Dots(15), Dots(80), Dots(30))), 0.2);
    }
}

// The strip's hover name label and the extension tag over the cell are drawn
// in the screen's dots, though the cell's thumbnail stays 80 x 60; leaving
// the cell puts its band back.
TEST_F(ScaledViewTest, TheStripsHoverLabelAndTagAreDrawnInTheScreensDots)
{
    auto* cell = Control<DibView>(*form, "ThumbImg4");  // the photo on view
    ASSERT_TRUE(WaitUntil([&] { return cell->Picture().Row(30)[3 * 40] != 128; }, 20000));
    QApplication::processEvents();
    const QImage plain = ScreenDots(*cell);
    form->Strip().SetHoverControl(cell);
    form->Strip().TrackHover();
    ASSERT_EQ(form->Strip().HoverCell(), 4);
    const QRgb paleYellow = qRgb(255, 255, 208);

    auto* label = Control<DibView>(*form, "NameImg");
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(QSize(label->Picture().Width(), label->Picture().Height()),
              QSize(Dots(label->width()), Dots(label->height())));
    const QImage name = ScreenDots(*label);
    EXPECT_TRUE(ShowsDotForDot(name, label->Picture()));
    EXPECT_EQ(name.pixel(Dots(label->width()) - 1, Dots(8)), qRgb(0, 0, 0));  // the frame's right edge
    const QRect inside(Dots(2), Dots(2), Dots(label->width() - 4), Dots(label->height() - 4));
    EXPECT_GT(DarkDots(name.copy(inside)), 0);  // the name
    if (Ratio() != 1.0) {
        EXPECT_LT(UniformInkBlockShare(name, inside, paleYellow), 0.5);
    }

    // ".JPG": four characters of 6 pixels, their band from x = 75 - 24.
    const QRect band(Dots(51), Dots(44), Dots(26), Dots(13));
    const QImage tag = ScreenDots(*cell).copy(band);
    ASSERT_EQ(cell->Picture().Row(44)[3 * 60], 208);  // the cell's own picture carries the tag as well
    EXPECT_EQ(tag.pixel(0, 0), paleYellow);
    EXPECT_GT(DarkDots(tag), 0);  // the text
    if (Ratio() != 1.0) {
        EXPECT_LT(UniformInkBlockShare(tag, tag.rect(), paleYellow), 0.5);
    }

    form->Strip().ClearHighlight();
    QApplication::processEvents();
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(ScreenDots(*cell), plain);
}

// Comments are drawn in the screen's dots, and a saved picture carries them
// where and as the screen shows them, below and in vertical writing.
TEST_F(ScaledViewTest, CommentsAreDrawnInTheScreensDotsAndSavedAsShown)
{
    ViewerState& s = form->State;
    s.PhotoComment = QStringLiteral("夕焼けの海「ー」、Sunset");
    s.CommentDisplay = 1;
    s.SaveWithComment = 1;
    s.SaveWholePhoto = 0;
    for (const int position : {1, 4}) {
        SCOPED_TRACE(position);
        s.CommentPosition = position;
        form->Comments().RedrawAll();
        QApplication::processEvents();
        auto* comment = Control<DibView>(View(), "CommentImg1");
        ASSERT_TRUE(comment->isVisible());
        const QRect at = comment->geometry();
        EXPECT_EQ(QSize(comment->Picture().Width(), comment->Picture().Height()),
                  QSize(Dots(at.width()), Dots(at.height())));
        const QImage strip = ScreenDots(*comment);
        EXPECT_TRUE(ShowsDotForDot(strip, comment->Picture()));
        if (Ratio() != 1.0) {
            EXPECT_LT(UniformInkBlockShare(strip), 0.5);
        }

        const Dib saved = SavedView(QString("view%1.bmp").arg(position));
        ASSERT_FALSE(dialogs.shown.isEmpty());
        EXPECT_TRUE(dialogs.shown.last().join("").contains(QStringLiteral("非表示部分")));
        EXPECT_TRUE(ShowsDotForDot(ScreenDots(View()), saved));
    }
}

// The histogram chart is drawn in the screen's dots and shown dot for dot.
TEST_F(ScaledViewTest, TheHistogramIsDrawnInTheScreensDots)
{
    form->Run(CommandId::HistgramClick, {CommandOrigin::Button});
    ASSERT_TRUE(form->Display.HistogramShown);
    QApplication::processEvents();
    auto* chart = Control<DibView>(*form, "HistgramImg");
    ASSERT_EQ(QSize(chart->Picture().Width(), chart->Picture().Height()), QSize(Dots(128), Dots(50)));
    EXPECT_TRUE(ShowsDotForDot(ScreenDots(*chart), chart->Picture()));
    // Columns stand on the bottom row, one bin every ratio dots.
    int inked = 0;
    for (int x = 0; x < chart->Picture().Width(); ++x) inked += chart->Picture().Row(Dots(50) - 1)[3 * x] == 255;
    EXPECT_GT(inked, Dots(20));
}

// A layout that would not fit the screen steps down to one that does: the
// 1024 layout on a 1280 x 800 (logical) screen becomes the 800 layout.
TEST_F(ScaledViewTest, TheWindowFitsTheScreen)
{
    form->MenuItem("Size1024Menu")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->State.WindowSizeMode, 8);  // kept for a larger screen
    const QRect room = form->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(QRect(room.topLeft(), form->frameGeometry().size())))
        << form->frameGeometry().width() << "x" << form->frameGeometry().height();
    const bool fits1024 = room.height() >= 841 + form->menuBar()->height();
    EXPECT_EQ(form->State.LogicalViewSize(), fits1024 ? QSize(1024, 768) : QSize(800, 600));
    EXPECT_EQ(View().size(), form->State.LogicalViewSize());
    EXPECT_EQ(QSize(View().Picture().Width(), View().Picture().Height()),
              QSize(Dots(View().width()), Dots(View().height())));

    form->MenuItem("Size480Menu")->trigger();
    EXPECT_EQ(form->State.LogicalViewSize(), QSize(480, 360));
}

// A window moved to a screen of another scale draws the photo again in that
// screen's dots: the fit into its device pixels, shown dot for dot. The
// scaled run has a second screen at 300 % for it.
TEST_F(ScaledViewTest, AScreenOfAnotherScaleGetsThePhotoInItsDots)
{
    QScreen* other = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() != Ratio()) other = screen;
    if (!other) GTEST_SKIP() << "every screen of this run has the same scale";
    const double ratio = other->devicePixelRatio();
    form->windowHandle()->setScreen(other);
    form->move(other->geometry().topLeft());
    ASSERT_TRUE(WaitUntil([&] { return form->State.ViewPixelRatio == ratio; }));
    QApplication::processEvents();
    const QSize logical = form->State.LogicalViewSize();
    const QSize dots(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio)));
    EXPECT_EQ(View().devicePixelRatioF(), ratio);
    EXPECT_EQ(QSize(form->State.ViewWidth, form->State.ViewHeight), dots);
    EXPECT_TRUE(View().Picture() == FittedAt(dots));
    EXPECT_EQ(Label("RitsuLbl"), MagnificationText(int(std::lround(100.0 * dots.width() / 6000))));
    EXPECT_TRUE(ShowsDotForDot(ScreenDots(View()), View().Picture()));
}
