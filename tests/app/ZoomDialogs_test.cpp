// The brightness, sharpness, magnification and arbitrary-size dialogs, and
// zoom in the main window.
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "display/Adjust.h"
#include "display/Zoom.h"
#include "display/forms/Akarusa.h"
#include "display/forms/Bairitsu.h"
#include "display/forms/PhotoView.h"
#include "display/forms/Sharp.h"
#include "folders/forms/FolderPanel.h"
#include "layout/WindowLayout.h"
#include "layout/forms/SizeInput.h"
#include "platform/forms/DibView.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

namespace {

// One pixel with its channels in red, green, blue order, comparable with ==.
struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};
// Dib rows hold 3 bytes per pixel in blue, green, red order, so p[2] is red.
Pixel At(const Dib& dib, int x, int y)
{
    const uint8_t* p = dib.Row(y) + x * 3;
    return {p[2], p[1], p[0]};
}

// A state holding a synthetic 1600 by 1200 photo in an 800 by 600 view, with no effect or
// sharpness, against which the brightness dialog is opened.
class AdjustDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.SourceImage = SyntheticPhoto(1600, 1200, 3);
        state.DisplayedPhoto = "photo.jpg";
        state.GlobalEffect = 0;
        state.GlobalSharpness = 0;
        state.ViewWidth = 800;
        state.ViewHeight = 600;
        view.SetSize(800, 600);
    }
    // Sets the zoom fields and renders, so the zoom view holds what the dialog reads when it
    // opens.
    void ZoomTo(int percent, double scale, int focusX, int focusY)
    {
        state.ZoomPercent = percent;
        state.ZoomScale = scale;
        state.ZoomFocusX = focusX;
        state.ZoomFocusY = focusY;
        RenderZoomView(state, display, zoom, view);
    }
    std::unique_ptr<TAkarusaForm> Open()
    {
        // The callback only counts, letting tests check how often the dialog asks the main view to
        // redraw.
        return std::make_unique<TAkarusaForm>(state, display, zoom, [this] { ++rerenders; });
    }
    static void Key(QWidget* w, int key, bool posted = false)
    {
        // A posted event waits in the queue until the event loop runs, and Qt deletes it after
        // delivery; a sent event is handled at once.
        if (posted) QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        else {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(w, &event);
        }
    }

    ScriptedDialogs dialogs;
    ViewerState state;
    DisplayState display;
    ZoomView zoom;
    Dib view;
    int rerenders = 0;
};

}  // namespace

TEST_F(AdjustDialogTest, PreviewKeepsTheRelativeZoomAndCancelRestores)
{
    // 200 % with scale 0.5, focused on source pixel (500, 400).
    ZoomTo(200, 0.5, 500, 400);
    const int focusX = state.ZoomFocusX, focusY = state.ZoomFocusY;
    auto dialog = Open();
    EXPECT_TRUE(state.AdjustPreviewActive);
    EXPECT_EQ(state.ZoomPercent, 80);  // 200 % of 800 pixels is 80 % of 320
    // As in the view, the scale is 100 over the percent: 100 / 80 = 1.25, just as 100 / 200 = 0.5.
    EXPECT_DOUBLE_EQ(state.ZoomScale, 1.25);
    EXPECT_EQ(state.ViewWidth, 320);
    // The same detail at the preview's centre as at the view's.
    const Dib& preview = dialog->PreviewImg->Picture();
    ASSERT_EQ(preview.Width(), 320);
    const Dib& photo = state.SourceImage;
    // (160, 120) is the centre of a 320-pixel-wide preview. A tolerance of 12 allows for
    // resampling.
    const Pixel centre = At(preview, 160, 120), source = At(photo, focusX, focusY);
    EXPECT_NEAR(centre.g, source.g, 12);
    EXPECT_NEAR(centre.r, source.r, 12);

    // The bars move, but cancelling stores none of it.
    dialog->AkarusaBar->setValue(100);
    dialog->ContrastBar->setValue(500);
    dialog->reject();
    EXPECT_EQ(state.PhotoBrightness, 0);
    EXPECT_EQ(state.PhotoContrast, 256);
    EXPECT_FALSE(state.AdjustPreviewActive);
    EXPECT_EQ(state.ZoomPercent, 200);
    EXPECT_EQ(state.ZoomScale, 0.5);
    EXPECT_EQ(state.ViewWidth, 800);
    EXPECT_EQ(state.ZoomFocusX, focusX);
    EXPECT_EQ(state.ZoomFocusY, focusY);
    // After cancel the work image is left one pixel wide.
    EXPECT_EQ(state.WorkImage.Width(), 1);
    // Cancel asks for exactly one redraw of the view.
    EXPECT_EQ(rerenders, 1);
}

TEST_F(AdjustDialogTest, OkStoresTheValuesAndLabelsFollowTheBars)
{
    state.PhotoBrightness = -20;
    RenderView(state, display, view);
    auto dialog = Open();
    // Labels are four characters, right-aligned, then an arrow. A nonzero brightness carries its
    // sign (" +12", " -20"), zero carries none, and contrast never does.
    EXPECT_EQ(dialog->AkarusaLbl->text(), " -20→");
    EXPECT_EQ(dialog->ContrastLbl->text(), " 256→");
    dialog->AkarusaBar->setValue(-256);
    EXPECT_EQ(dialog->AkarusaLbl->text(), "-256→");
    dialog->AkarusaBar->setValue(12);
    EXPECT_EQ(dialog->AkarusaLbl->text(), " +12→");
    dialog->AkarusaBar->setValue(0);
    EXPECT_EQ(dialog->AkarusaLbl->text(), "   0→");
    // The value is clamped: 256 is what gets stored below.
    dialog->AkarusaBar->setValue(300);  // the bar ends at 256
    dialog->ContrastBar->setValue(40);
    EXPECT_EQ(dialog->ContrastLbl->text(), "  40→");
    dialog->accept();
    EXPECT_EQ(state.PhotoBrightness, 256);
    EXPECT_EQ(state.PhotoContrast, 40);
    EXPECT_EQ(rerenders, 1);
}

TEST_F(AdjustDialogTest, SepiaIsAppliedOnceToAnUncolouredBase)
{
    state.GlobalEffect = EffectSepia;
    RenderView(state, display, view);
    auto dialog = Open();
    // The work image is the uncoloured base that the preview is coloured from.
    const Dib& base = state.WorkImage;
    const Dib& preview = dialog->PreviewImg->Picture();
    // 256 is the contrast that cancel leaves stored above.
    const ColourParams sepia = MakeColourParams(0, 256, EffectSepia);
    int checked = 0;
    // Samples a grid every 37 rows and 41 columns; pure black samples are skipped.
    for (int y = 0; y < base.Height(); y += 37)
        for (int x = 0; x < base.Width(); x += 41) {
            Pixel p = At(base, x, y);
            if (p == Pixel{0, 0, 0}) continue;
            AdjustColour(p.r, p.g, p.b, sepia);
            ASSERT_EQ(At(preview, x, y), p) << x << "," << y;
            ++checked;
        }
    // More than 20 samples must be compared, so the grid cannot pass on black alone.
    EXPECT_GT(checked, 20);
    // Once: the preview is what the view itself shows at the preview's size.
    const Dib shown = preview;
    dialog->reject();
    state.ViewWidth = TAkarusaForm::PreviewWidth;
    state.ViewHeight = TAkarusaForm::PreviewHeight;
    Dib reference(state.ViewWidth, state.ViewHeight);
    // The view rendered at the preview's size with the same sepia state; equality shows the effect
    // was not applied a second time.
    RenderView(state, display, reference);
    EXPECT_EQ(shown, reference);
}

TEST_F(AdjustDialogTest, KeysStepOnceAndQueuedRepeatsAreDropped)
{
    RenderView(state, display, view);
    auto dialog = Open();
    const int previews = dialog->PreviewCount();
    Key(dialog.get(), Qt::Key_S);
    Key(dialog.get(), Qt::Key_S);
    Key(dialog.get(), Qt::Key_X);
    Key(dialog.get(), Qt::Key_Z);
    Key(dialog.get(), Qt::Key_Z);
    Key(dialog.get(), Qt::Key_A);
    EXPECT_EQ(dialog->DialogBrightness, 1);
    EXPECT_EQ(dialog->DialogContrast, 255);
    // Six presses give six previews: no press is merged with another.
    EXPECT_EQ(dialog->PreviewCount(), previews + 6);
    // Repeats already queued when a key is handled are thrown away.
    for (int i = 0; i < 5; ++i) Key(dialog.get(), Qt::Key_S, true);
    Key(dialog.get(), Qt::Key_S);
    EXPECT_EQ(dialog->DialogBrightness, 2);
    EXPECT_EQ(dialog->PreviewCount(), previews + 7);
    dialog->AkarusaBar->setValue(-256);
    // At the bar's lower end, A leaves brightness at -256.
    Key(dialog.get(), Qt::Key_A);
    EXPECT_EQ(dialog->DialogBrightness, -256);
}

TEST(SharpDialog, OpensOnThePhotoLevelAndReturnsTheChoice)
{
    struct Case { int photo; int shown; };
    // Each listed level opens as itself, except 3, which opens as 0.
    for (const Case c : {Case{8, 8}, {-1, -1}, {0, 0}, {16, 16}, {3, 0}}) {
        TSharpForm dialog(c.photo);
        EXPECT_EQ(dialog.Level(), c.shown) << c.photo;
    }
    ScriptedDialogs dialogs;
    TSharpForm dialog(12);
    dialog.NashiBtn->setChecked(true);
    EXPECT_EQ(dialog.Level(), -1);
    // The help button shows one message, recorded with three entries.
    dialog.DefaultSetsumeiBtn->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].size(), 3);
    EXPECT_EQ(dialog.windowTitle(), "シャープネス");
}

// On the green ground the checked circle shows a dark mark in a light
// circle, and the caption stays white.
TEST(SharpDialog, TheCheckedLevelIsPlainToSee)
{
    TSharpForm dialog(8);
    dialog.show();
    // Lets the dialog lay out and paint before it is grabbed.
    QApplication::processEvents();
    QRadioButton* checked = dialog.TsuyomeBtn;
    ASSERT_TRUE(checked->isChecked());
    const QImage face = checked->grab().toImage();
    // An option filled from the button, so the style can report where its indicator circle lies.
    const QStyleOptionButton option = [&] {
        QStyleOptionButton o;
        o.initFrom(checked);
        return o;
    }();
    const QRect circle = checked->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, checked);
    const QColor mark = face.pixelColor(circle.center());
    // Samples 3 pixels inside the right edge of the circle, between the mark and the rim.
    const QColor ring = face.pixelColor(circle.center() + QPoint(circle.width() / 2 - 3, 0));
    EXPECT_LT(mark.lightness(), 100) << "the mark";
    EXPECT_GT(ring.lightness(), 180) << "the circle around it";
    EXPECT_EQ(checked->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST(BairitsuDialog, ShowsSizeAndPercent)
{
    TBairitsuForm dialog(5000, 4000, 27);
    EXPECT_EQ(dialog.GensunLbl->text(), "5000x4000→27%");
    EXPECT_EQ(dialog.Text(), "27");
    // Clearing empties the text, with no 0 left behind.
    dialog.ClearBtn->click();
    EXPECT_EQ(dialog.Text(), "");
}

namespace {

struct SizeCase {
    int width, height;
    SizeInput::WindowChoice choice;
    // Null marks a case that is accepted.
    const char* message;  // first line of the refusal, or null when accepted
};

}  // namespace

TEST(SizeInputDialog, AcceptsAndRefusesSizes)
{
    using SizeInput::WindowChoice;
    // Sizes from 32 to 1024 pass, so 31 and 1025 are refused. 700 by 500 passes with Auto but not
    // with the 640 window, and 1000 by 600 is refused with the 800 window.
    const SizeCase cases[] = {
        {1024, 768, WindowChoice::Auto, nullptr},
        {33, 32, WindowChoice::W480, nullptr},
        {1025, 500, WindowChoice::Auto, "入力されたサイズは、範囲を超えています。"},
        {31, 100, WindowChoice::Auto, "入力されたサイズは、範囲を超えています。"},
        {700, 500, WindowChoice::W640, "Kuvolia本体のWindowの大きさが"},
        {700, 500, WindowChoice::Auto, nullptr},
        {1000, 600, WindowChoice::W800, "Kuvolia本体のWindowの大きさが"},
    };
    // Fresh dialogs and a fresh state for each case, so one case's message is not counted in the
    // next.
    for (const SizeCase& c : cases) {
        ScriptedDialogs dialogs;
        ViewerState state;
        TSizeInputForm dialog(state);
        dialog.show();
        dialog.WidthEdit->setText(QString::number(c.width));
        dialog.HeightEdit->setText(QString::number(c.height));
        // Exactly one of the four window buttons ends up checked.
        dialog.Win640Btn->setChecked(c.choice == WindowChoice::W640);
        dialog.Win480Btn->setChecked(c.choice == WindowChoice::W480);
        dialog.Win800Btn->setChecked(c.choice == WindowChoice::W800);
        dialog.WinAutoBtn->setChecked(c.choice == WindowChoice::Auto);
        dialog.KetteiBtn->click();
        const auto label = QString::number(c.width) + "x" + QString::number(c.height);
        // A refusal leaves the dialog open and shows one message, whose first entry is compared.
        if (c.message) {
            EXPECT_TRUE(dialog.isVisible()) << label.toStdString();
            ASSERT_EQ(dialogs.shown.size(), 1) << label.toStdString();
            EXPECT_EQ(dialogs.shown[0][0], QString::fromUtf8(c.message));
        } else {
            // An accepted size closes the dialog as Accepted, shows nothing, and reports the
            // chosen window.
            EXPECT_FALSE(dialog.isVisible()) << label.toStdString();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(dialogs.shown.isEmpty()) << label.toStdString();
            EXPECT_EQ(dialog.Choice(), c.choice);
        }
    }
    // 700 x 500 chosen automatically gets the 800 layout, 1024 x 768 the 1024 one.
    EXPECT_EQ(WindowLayout::ClassFor(SizeInput::ModeForChoice(WindowChoice::Auto), 700, 500),
              WindowLayout::LayoutClass::C800);
    EXPECT_EQ(WindowLayout::ClassFor(SizeInput::ModeForChoice(WindowChoice::Auto), 1024, 768),
              WindowLayout::LayoutClass::C1024);
}

TEST(SizeInputDialog, OpeningKeepsAspectAndCleansEdits)
{
    ViewerState state;
    TSizeInputForm empty(state);
    EXPECT_EQ(empty.GensunLbl->text(), "（未表示）");
    EXPECT_FALSE(empty.KeepChk->isChecked());
    // With no photo displayed there is no aspect to keep, so the box is off and disabled.
    EXPECT_FALSE(empty.KeepChk->isEnabled());
    EXPECT_EQ(state.CustomViewWidth, 800);  // a stored 0 becomes 800
    EXPECT_EQ(empty.WidthEdit->text(), "800");
    empty.WidthEdit->setText("abc");
    // Text that is not a number becomes 0.
    EXPECT_EQ(empty.WidthEdit->text(), "0");

    state.DisplayedPhoto = "p.jpg";
    state.ImageWidth = 3000;
    state.ImageHeight = 2000;
    state.CustomViewWidth = 500;
    state.CustomViewHeight = 300;
    state.WindowSizeMode = 6;
    TSizeInputForm dialog(state);
    EXPECT_EQ(dialog.GensunLbl->text(), "3000x2000");
    EXPECT_EQ(dialog.GensunMidashiLbl->text(), "表示中写真の原寸サイズ");
    EXPECT_TRUE(dialog.KeepChk->isChecked());
    EXPECT_TRUE(dialog.Win640Btn->isChecked());
    // 300 × 3000 / 2000 = 450.
    EXPECT_EQ(dialog.WidthEdit->text(), "450");  // follows the height set last
    dialog.WidthEdit->setText("600");
    // With the aspect kept, 600 × 2000 / 3000 = 400.
    EXPECT_EQ(dialog.HeightEdit->text(), "400");
    dialog.HClearBtn->click();
    // Clearing the height clears the width too, since the aspect is kept.
    EXPECT_EQ(dialog.HeightEdit->text(), "0");
    EXPECT_EQ(dialog.WidthEdit->text(), "0");
}

namespace {

// A window of its own program folder, showing a 1200 x 900 photo.
struct WideWindow {
    TempFolder program, home, runtime, photos;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;

    // False when the photo could not be written or shown.
    bool Open()
    {
        // Set before the main form is created, so it starts from these temporary folders.
        qputenv("KUVOLIA_PROGRAM_FOLDER", program.path().toUtf8());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        const QString path = photos.file("wide.jpg");
        if (!JpegCodec::EncodeToFile(path, SyntheticPhoto(1200, 900, 5), 90)) return false;
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia", path});
        form->show();
        // Fails if the photo is not shown before WaitUntil gives up.
        return WaitUntil([&] { return form->State.PhotoDisplayed(); });
    }
};

}  // namespace

// The key table's 1 and 2 are the digit keys with any modifier: with Shift
// the layout delivers "!" and '"', which still turn the photo.
TEST(MainWindowZoom, ShiftedDigitKeysTurnThePhoto)
{
    WideWindow window;
    ASSERT_TRUE(window.Open());
    TMainForm& form = *window.form;
    auto press = [&form](int key, quint32 scanCode) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ShiftModifier, scanCode, 0, 0);
        QApplication::sendEvent(&form, &event);
    };
    press(Qt::Key_QuoteDbl, 11);
    EXPECT_EQ(form.State.PhotoRotation, 1);
    // Turned once, the 1200 by 900 photo is 900 wide.
    EXPECT_EQ(form.State.ImageWidth, 900);
    press(Qt::Key_Exclam, 10);
    press(Qt::Key_Exclam, 10);
    // Two turns the other way take rotation from 1 to 0 and then to 255.
    EXPECT_EQ(form.State.PhotoRotation, 255);
}

TEST(MainWindowZoom, ButtonsKeysAndDragging)
{
    WideWindow window;
    ASSERT_TRUE(window.Open());
    TMainForm& form = *window.form;
    // The whole photo fitted in the window comes to 67 %.
    ASSERT_EQ(form.State.ZoomPercent, 67);

    // B enters zoom mode at 100 %, and the labels and the release button follow.
    form.KeyDown(Qt::Key_B, Qt::NoModifier);
    EXPECT_TRUE(form.State.ZoomActive);
    EXPECT_EQ(Control<QLabel>(form, "RitsuLbl")->text(), "100%");
    EXPECT_EQ(Control<QLabel>(form, "JoutaiLbl")->text(), "【ズームモード】");
    EXPECT_TRUE(Control<QPushButton>(form, "ZoomKaijoBtn")->isEnabled());
    const int scrollX = form.View().Zoom().ZoomScrollX;

    // Dragging 40 pixels left scrolls the photo 40 pixels right.
    QWidget* view = &form.View();
    auto mouse = [view](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // The event's button is always the left one; `buttons` says what is held.
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    mouse(QEvent::MouseButtonPress, {400, 300}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {360, 300}, Qt::LeftButton);
    // A 40-pixel drag to the left raises ZoomScrollX by 40.
    EXPECT_EQ(form.View().Zoom().ZoomScrollX, scrollX + 40);
    mouse(QEvent::MouseButtonRelease, {360, 300}, Qt::NoButton);
    EXPECT_FALSE(form.View().Zoom().ZoomDragging);

    form.KeyDown(Qt::Key_2, Qt::NoModifier);
    EXPECT_EQ(form.State.PhotoRotation, 1);
    EXPECT_EQ(form.State.ImageWidth, 900);
    // Turning the photo keeps zoom mode on.
    EXPECT_TRUE(form.State.ZoomActive);

    form.KeyDown(Qt::Key_N, Qt::NoModifier);
    // N leaves zoom mode and goes back to showing the whole photo.
    EXPECT_FALSE(form.State.ZoomActive);
    EXPECT_EQ(Control<QLabel>(form, "JoutaiLbl")->text(), "【全体を表示中】");
}
