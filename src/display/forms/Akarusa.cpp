/*
 * Runs the brightness and contrast dialog on the viewer's own state. The constructor saves the
 * view fields, points the state at the 320 x 240 preview and renders the base once into WorkImage.
 * After that, each bar change or A/S/Z/X key recolours only that base through a ChannelTable.
 * Close puts back every saved field, applies the values only when the dialog is accepted, and
 * redraws the main view.
 */
#include "display/forms/Akarusa.h"

#include "display/Adjust.h"
#include "display/Fit.h"
#include "display/Render.h"
#include "display/Zoom.h"
#include "display/ZoomSteps.h"
#include "platform/forms/DialogLook.h"
#include "platform/DialogService.h"
#include "platform/forms/DibView.h"
#include "platform/forms/WindowPlacement.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

QSlider* makeBar(QWidget* parent, const char* name, int low, int high, int page, int ticks,
                 const QRect& bounds)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(low, high);
    bar->setPageStep(page);
    bar->setTickInterval(ticks);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setGeometry(bounds);
    return bar;
}

// Keeps a fixed width of four characters plus the arrow. "  +12" becomes " +12→", and "   -256"
// becomes "-256→".
QString lastFour(const QString& text) { return text.right(4) + QStringLiteral("→"); }

}  // namespace

TAkarusaForm::TAkarusaForm(ViewerState& state, DisplayState& display, ZoomView& zoom,
                           std::function<void()> rerenderMain, QWidget* parent)
    : QDialog(parent), state_(state), display_(display), zoom_(zoom),
      rerenderMain_(std::move(rerenderMain))
{
    DialogLook::Apply(this, QStringLiteral("明るさ・コントラスト"), 560, 300);
    BuildControls();
    // Letter keys reach keyPressEvent as plain key presses, not through an input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);

    DialogBrightness = state.PhotoBrightness;
    DialogContrast = state.PhotoContrast;
    state.AdjustPreviewActive = true;
    savedViewWidth_ = state.ViewWidth;
    savedViewHeight_ = state.ViewHeight;
    savedScale_ = state.ZoomScale;
    savedPercent_ = state.ZoomPercent;
    savedFocusX_ = state.ZoomFocusX;
    savedFocusY_ = state.ZoomFocusY;
    savedZoom_ = zoom;
    savedRatio_ = state.ViewPixelRatio;
    // From here on, the state describes the preview rather than the main view. RenderPreviewBase
    // depends on ViewWidth already being 320.
    state.SetViewSize({PreviewWidth, PreviewHeight}, PreviewImg->devicePixelRatioF());
    PreviewImg->Picture().SetSize(state.ViewWidth, state.ViewHeight);
    PreviewImg->SetPictureRatio(state.ViewPixelRatio);
    // Grey is what the preview shows when no photo is displayed.
    PreviewImg->Picture().Fill(128, 128, 128);

    // The label is set directly because setValue sends no valueChanged when the bar already holds
    // the value, as it does for 0.
    AkarusaLbl->setText(lastFour(QStringLiteral("   ") + QString::number(DialogBrightness)));
    ContrastLbl->setText(ContrastLabel(DialogContrast));
    settingBars_ = true;  // a bar set now only updates its label
    AkarusaBar->setValue(DialogBrightness);
    ContrastBar->setValue(DialogContrast);
    settingBars_ = false;

    // The first colouring happens here, after the bars are set, and not from the signals.
    RenderPreviewBase();
    LivePreview();
}

TAkarusaForm::~TAkarusaForm()
{
    // Passing false puts the view back without applying the values.
    if (!closed_) Close(false);  // released without closing: give the view back all the same
}

void TAkarusaForm::BuildControls()
{
    using namespace DialogLook;
    PreviewImg = new DibView(this);
    PreviewImg->setObjectName(QStringLiteral("PreviewImg"));
    PreviewImg->setGeometry(12, 12, PreviewWidth, PreviewHeight);

    Label(this, "AkarusaTitleLbl", QStringLiteral("明るさ"), {346, 12, 80, 18});
    AkarusaLbl = Label(this, "AkarusaLbl", QString(), {430, 12, 60, 18});
    // Brightness runs from -256 to 256 and contrast from 1 to 1024. NoFocus on both bars keeps
    // arrow and letter keys with the dialog.
    AkarusaBar = makeBar(this, "AkarusaBar", -256, 256, 10, 16, {342, 32, 206, 30});
    AClearBtn = Button(this, "AClearBtn", QStringLiteral("0"), {346, 66, 40, 22});
    AHelpBtn = Button(this, "AHelpBtn", QStringLiteral("解説"), {392, 66, 50, 22});

    Label(this, "ContrastTitleLbl", QStringLiteral("コントラスト"), {346, 100, 90, 18});
    ContrastLbl = Label(this, "ContrastLbl", QString(), {440, 100, 60, 18});
    ContrastBar = makeBar(this, "ContrastBar", 1, 1024, 20, 32, {342, 120, 206, 30});
    ContrastBar->setValue(256);
    CClearBtn = Button(this, "CClearBtn", QStringLiteral("256"), {346, 154, 40, 22});
    CHelpBtn = Button(this, "CHelpBtn", QStringLiteral("解説"), {392, 154, 50, 22});

    Label(this, "AKeyLbl", QStringLiteral("『A』『S』キー…明るさの調節"), {12, 258, 320, 16}, 11);
    Label(this, "CKeyLbl", QStringLiteral("『Z』『X』キー…コントラストの調整。"), {12, 276, 320, 16}, 11);
    CancelBtn = CancelButton(this, {380, 262, 80, 26});
    KetteiBtn = KetteiButton(this, {466, 262, 80, 26});

    connect(AkarusaBar, &QSlider::valueChanged, this, [this](int value) {
        DialogBrightness = value;
        AkarusaLbl->setText(BrightnessLabel(value));
        // A change made by a key, a drag or a clear button recolours the preview. An unchanged
        // value sends no signal, so it draws nothing.
        if (!settingBars_) LivePreview();
    });
    connect(ContrastBar, &QSlider::valueChanged, this, [this](int value) {
        DialogContrast = value;
        ContrastLbl->setText(ContrastLabel(value));
        if (!settingBars_) LivePreview();
    });
    for (QSlider* bar : {AkarusaBar, ContrastBar})
        connect(bar, &QSlider::sliderPressed, KetteiBtn, [this] { KetteiBtn->setFocus(); });
    connect(AClearBtn, &QPushButton::clicked, this, [this] {
        KetteiBtn->setFocus();
        AkarusaBar->setValue(0);
    });
    connect(CClearBtn, &QPushButton::clicked, this, [this] { ContrastBar->setValue(256); });
    connect(AHelpBtn, &QPushButton::clicked, this, [this] {
        KetteiBtn->setFocus();
        ShowMessageLines({QStringLiteral("「明るさ」を上げると、"),
                          QStringLiteral("写真全体が明るくなります。"),
                          QStringLiteral("下げると、写真全体が暗くなります。"),
                          QStringLiteral("暗く写ってしまった写真や、"),
                          QStringLiteral("明るすぎる写真の調整に使います。"),
                          QStringLiteral("真っ黒の部分は、明るさを上げても黒のままです。"),
                          QStringLiteral("『A』『S』キーでも、１ずつ調節できます。"),
                          QStringLiteral("「0」ボタンで、元の明るさに戻ります。")});
    });
    connect(CHelpBtn, &QPushButton::clicked, this, [this] {
        KetteiBtn->setFocus();
        ShowMessageLines({QStringLiteral("「コントラスト」を上げると、"),
                          QStringLiteral("明るい部分はより明るく、暗い部分はより暗くなり、"),
                          QStringLiteral("メリハリのある写真になります。"),
                          QStringLiteral("下げると、明暗の差が小さくなり、"),
                          QStringLiteral("やわらかい感じの写真になります。"),
                          QStringLiteral("256が元のコントラストです。"),
                          QStringLiteral("『Z』『X』キーでも、１ずつ調節できます。"),
                          QStringLiteral("「256」ボタンで、元のコントラストに戻ります。")});
    });
}

QString TAkarusaForm::BrightnessLabel(int value)
{
    const QString sign = value <= 0 ? QStringLiteral(" ") : QStringLiteral("+");
    return lastFour(QStringLiteral("  ") + sign + QString::number(value));
}

QString TAkarusaForm::ContrastLabel(int value)
{
    return lastFour(QStringLiteral("   ") + QString::number(value));
}

void TAkarusaForm::RenderPreviewBase()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Dib& preview = PreviewImg->Picture();
    if (state_.PhotoDisplayed() && !state_.SourceImage.IsEmpty()) {
        if (state_.ZoomActive) {
            // The same share of the view: the photo as wide, relative to the preview.
            const double ratio = state_.ImageWidth / state_.ZoomScale / savedViewWidth_;
            // The scale that spans the same number of widths across the preview. With the numbers
            // above, 4000 / (320 × 8) = 1.5625, which is 64 %.
            const double scale = state_.ImageWidth / (state_.ViewWidth * ratio);
            const int percent = RoundHalfUp(100.0 / scale);
            // Past the pixel limit, the main view's scale and percent are kept. The focus is never
            // changed, so the preview centres where the main view did.
            if (!ExceedsPixelLimit(state_.ImageWidth, state_.ImageHeight, percent, state_.ZoomPixelLimit)) {
                state_.ZoomScale = scale;
                state_.ZoomPercent = percent;
            }
            RenderZoomView(state_, display_, zoom_, preview);
        } else {
            RenderView(state_, display_, preview);
        }
    }
    // WorkImage holds the base that every later LivePreview starts from. With no photo it holds
    // the grey fill.
    state_.WorkImage = preview;
    QApplication::restoreOverrideCursor();
}

void TAkarusaForm::LivePreview()
{
    int effect = EffectiveEffect(state_);
    // Quality mode 1 previews brightness and contrast only.
    if (state_.QualityMode == 1) effect = EffectNormal;  // fast mode shows no effects
    const ChannelTable table(MakeColourParams(DialogBrightness, DialogContrast, effect));
    state_.MaskImage = state_.WorkImage;
    Dib& mask = state_.MaskImage;
    // Each row goes through the same table, covering the whole 320 x 240 picture.
    for (int y = 0; y < mask.Height(); ++y) AdjustPixels(mask.Row(y), mask.Width(), table);
    PreviewImg->Picture() = mask;
    PreviewImg->update();
    ++previewCount_;
}

void TAkarusaForm::StepBar(QSlider* bar, int delta)
{
    KetteiBtn->setFocus();
    // At either end the value does not change, so no preview is drawn.
    bar->setValue(bar->value() + delta);  // the bar keeps the value inside its range
}

void TAkarusaForm::keyPressEvent(QKeyEvent* event)
{
    // Keys delivered during DrainInput end here.
    if (draining_) return;  // input that queued up while the preview was drawn
    switch (event->key()) {
    case Qt::Key_A: StepBar(AkarusaBar, -1); break;
    case Qt::Key_S: StepBar(AkarusaBar, +1); break;
    case Qt::Key_Z: StepBar(ContrastBar, -1); break;
    case Qt::Key_X: StepBar(ContrastBar, +1); break;
    // Other keys, such as Esc and Enter, keep the dialog's usual handling.
    default: QDialog::keyPressEvent(event); return;
    }
    DrainInput();
}

void TAkarusaForm::DrainInput()
{
    // Keys and clicks that arrived while the preview was coloured are thrown
    // away, so a held key never builds a backlog of previews.
    draining_ = true;
    // Queued events are delivered while draining_ is set, so the key presses among them are
    // ignored.
    QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    draining_ = false;
}

void TAkarusaForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
}

void TAkarusaForm::done(int result)
{
    // The state is put back before QDialog::done, so whoever called exec sees the restored view.
    Close(result == QDialog::Accepted);
    QDialog::done(result);
}

void TAkarusaForm::Close(bool accepted)
{
    // Close can be reached from both done and the destructor, and it runs only once.
    if (closed_) return;
    closed_ = true;
    // The preview pictures shrink to 1 x 1 once they are no longer needed.
    state_.WorkImage.SetSize(1, 1);
    state_.MaskImage.SetSize(1, 1);
    state_.ViewWidth = savedViewWidth_;
    state_.ViewHeight = savedViewHeight_;
    state_.ViewPixelRatio = savedRatio_;
    state_.ZoomScale = savedScale_;
    state_.ZoomPercent = savedPercent_;
    state_.ZoomFocusX = savedFocusX_;
    state_.ZoomFocusY = savedFocusY_;
    zoom_ = savedZoom_;
    state_.AdjustPreviewActive = false;
    if (accepted) {
        state_.PhotoBrightness = DialogBrightness;
        state_.PhotoContrast = DialogContrast;
    }
    // The redraw comes last, after the view fields are restored, so the main view is drawn at its
    // own size with the brightness and contrast now in force.
    if (rerenderMain_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        rerenderMain_();
        QApplication::restoreOverrideCursor();
    }
}
