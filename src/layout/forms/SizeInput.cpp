/*
 * Runs the custom view size dialog, with two edits for width and height, an aspect-ratio box and
 * five layout radios. The constructor takes the displayed photo's size as the reference for
 * keeping the ratio. Each edit then feeds SideChanged, which normalises the text and, with the box
 * ticked, rewrites the other side from that reference. reacting_ gates the handler so that its own
 * writes do not come back into it. done refuses to close on OK until the size passes
 * SizeInput::RefusalLines.
 */
#include "layout/forms/SizeInput.h"

#include "app/ViewerState.h"
#include "platform/forms/DialogLook.h"
#include "platform/DialogService.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/WindowPlacement.h"

#include <QMouseEvent>

using SizeInput::WindowChoice;

TSizeInputForm::TSizeInputForm(ViewerState& state, QWidget* parent) : QDialog(parent)
{
    DialogLook::Apply(this, QStringLiteral("任意のサイズ"), 360, 330);
    BuildControls();

    const bool displayed = state.PhotoDisplayed();
    if (displayed) {
        const QSize view = state.LogicalViewSize();
        // With zoom active, the reference is the current displayed size; otherwise it is the
        // photo's original size. Either way, it is what KeptSide scales from.
        referenceWidth_ = state.ZoomActive ? view.width() : state.ImageWidth;
        referenceHeight_ = state.ZoomActive ? view.height() : state.ImageHeight;
        GensunMidashiLbl->setText(state.ZoomActive ? QStringLiteral("現在の写真表示サイズ")
                                                   : QStringLiteral("表示中写真の原寸サイズ"));
        GensunLbl->setText(QString::number(referenceWidth_) + "x" + QString::number(referenceHeight_));
    } else {
        GensunLbl->setText(QStringLiteral("（未表示）"));
    }
    // With no photo, the ratio box is unticked and disabled, so each side is typed on its own.
    KeepChk->setChecked(displayed);
    KeepChk->setEnabled(displayed);
    KeepLbl->setEnabled(displayed);

    // The radios are indexed in WindowChoice order, so the stored mode's choice selects its button
    // directly.
    Radios()[int(SizeInput::ChoiceForMode(state.WindowSizeMode))]->setChecked(true);
    // A zero custom width is replaced by 800 in the shared state itself, not only in the edit.
    if (state.CustomViewWidth == 0) state.CustomViewWidth = 800;
    // Width first, then height: with the box ticked the width follows the height.
    reacting_ = true;
    // With reacting_ raised, each of these initial texts already passes through SideChanged.
    WidthEdit->setText(QString::number(state.CustomViewWidth));
    HeightEdit->setText(QString::number(state.CustomViewHeight));
}

void TSizeInputForm::BuildControls()
{
    using namespace DialogLook;
    GensunMidashiLbl = Label(this, "GensunMidashiLbl", QStringLiteral("表示中写真の原寸サイズ"), {16, 12, 200, 18});
    GensunLbl = Label(this, "GensunLbl", QString(), {216, 12, 130, 18});
    KeepChk = new QCheckBox(this);
    KeepChk->setObjectName(QStringLiteral("KeepChk"));
    KeepChk->setGeometry(16, 40, 18, 18);
    KeepChk->installEventFilter(this);
    KeepLbl = Label(this, "KeepLbl", QStringLiteral("縦横比を保つ"), {36, 40, 120, 18});
    KeepLbl->installEventFilter(this);

    auto edit = [this](const char* name, int top) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setFont(UiFont(13));
        e->setGeometry(96, top, 60, 24);
        // The input method is turned off for the size edits.
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        return e;
    };
    Label(this, "WidthTitleLbl", QStringLiteral("横サイズ"), {16, 70, 80, 18});
    WidthEdit = edit("WidthEdit", 68);
    WClearBtn = Button(this, "WClearBtn", QStringLiteral("クリア"), {160, 68, 54, 24});
    Label(this, "WidthRangeLbl", QStringLiteral("（32～1024まで）"), {218, 71, 140, 18}, 11);
    Label(this, "HeightTitleLbl", QStringLiteral("縦サイズ"), {16, 102, 80, 18});
    HeightEdit = edit("HeightEdit", 100);
    HClearBtn = Button(this, "HClearBtn", QStringLiteral("クリア"), {160, 100, 54, 24});
    Label(this, "HeightRangeLbl", QStringLiteral("（32～768まで）"), {218, 103, 140, 18}, 11);

    Label(this, "WinTitleLbl", QStringLiteral("KuvoliaWindowの大きさ"), {16, 136, 240, 18});
    // Names and captions follow WindowChoice order; Choice() depends on the index matching.
    const char* names[] = {"WinAutoBtn", "Win480Btn", "Win640Btn", "Win800Btn", "Win1024Btn"};
    const QString captions[] = {QStringLiteral(" 自動決定"), QStringLiteral(" 480x360表示用"),
                                QStringLiteral(" 640x480表示用"), QStringLiteral(" 800x600表示用"),
                                QStringLiteral("1024x768表示用")};
    QRadioButton* radios[5];
    for (int i = 0; i < 5; ++i) {
        radios[i] = DialogLook::Radio(this, names[i], captions[i], {32, 158 + i * 22, 200, 20});
        radios[i]->installEventFilter(this);
    }
    WinAutoBtn = radios[0];
    Win480Btn = radios[1];
    Win640Btn = radios[2];
    Win800Btn = radios[3];
    Win1024Btn = radios[4];
    CancelBtn = CancelButton(this, {176, 290, 80, 26});
    KetteiBtn = KetteiButton(this, {264, 290, 80, 26});

    // Each edit's change passes itself, the other edit and whether it is the width, so one handler
    // serves both.
    connect(WidthEdit, &QLineEdit::textChanged, this, [this] { SideChanged(WidthEdit, HeightEdit, true); });
    connect(HeightEdit, &QLineEdit::textChanged, this, [this] { SideChanged(HeightEdit, WidthEdit, false); });
    connect(WClearBtn, &QPushButton::clicked, this, [this] { ClearSide(WidthEdit, HeightEdit, true); });
    connect(HClearBtn, &QPushButton::clicked, this, [this] { ClearSide(HeightEdit, WidthEdit, false); });
}

// Example with a reference of 800 x 600 and the box ticked: typing 400 in the width sets the
// height to 300. Text such as "00" becomes "0" first, and a side of 0 sets the other to 0.
void TSizeInputForm::SideChanged(QLineEdit* edit, QLineEdit* other, bool isWidth)
{
    if (!reacting_) return;
    reacting_ = false;  // our own writes below must not come back here
    if (SizeInput::NeedsZeroText(edit->text())) edit->setText(QStringLiteral("0"));
    if (KeepChk->isChecked()) {
        const int side = SizeInput::EditValue(edit->text());
        const int kept = isWidth ? SizeInput::KeptSide(side, referenceWidth_, referenceHeight_)
                                 : SizeInput::KeptSide(side, referenceHeight_, referenceWidth_);
        other->setText(QString::number(kept));
    }
    // Re-armed only after both writes, so the next change by the user is handled again.
    reacting_ = true;
}

void TSizeInputForm::ClearSide(QLineEdit* edit, QLineEdit* other, bool isWidth)
{
    edit->setText(QStringLiteral("0"));  // recomputes the other side through the handler
    edit->setFocus();
}

// Returns the checked radio's index as the choice, or Auto when none is checked.
WindowChoice TSizeInputForm::Choice() const
{
    const auto radios = Radios();
    for (int i = 0; i < 5; ++i)
        if (radios[i]->isChecked()) return WindowChoice(i);
    return WindowChoice::Auto;
}

bool TSizeInputForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the label toggles the box only when the label is enabled.
        if (watched == KeepLbl && KeepLbl->isEnabled()) {
            KeepChk->toggle();
            return true;
        }
        // The box's own press is taken over: the box is toggled here and focus goes to the width
        // edit. Returning true stops the default handling from toggling it a second time.
        if (watched == KeepChk) {
            KeepChk->toggle();
            WidthEdit->setFocus();
            return true;
        }
        // A press on a radio checks it, moves focus to OK and consumes the event.
        for (QRadioButton* radio : Radios()) {
            if (watched == radio) {
                radio->setChecked(true);
                KetteiBtn->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSizeInputForm::done(int result)
{
    // Only OK is checked; any other result closes at once.
    if (result == QDialog::Accepted) {
        const int width = ViewWidth(), height = ViewHeight();
        const QStringList refusal = SizeInput::RefusalLines(width, height, Choice());
        if (!refusal.isEmpty()) {
            ShowMessageLines(refusal);
            // The one-line refusal is the range error. After the two-line layout refusal, focus
            // stays where it was.
            if (refusal.size() == 1) {  // out of range: back to the width
                WidthEdit->setFocus();
                WidthEdit->setCursorPosition(0);
            }
            return;  // stays open
        }
    }
    QDialog::done(result);
}

void TSizeInputForm::showEvent(QShowEvent* event)
{
    // Placement runs after the base class has handled the show.
    QDialog::showEvent(event);
    CentreOnAnchor(this);
}
