// Zoom, rotation and the adjustment dialogs in the main window: menu items,
// buttons, the view's mouse (double-click zoom, dragging the zoomed photo),
// the magnification label, and the arbitrary view size.
#include "app/forms/Main.h"
#include "display/AdjustCommands.h"
#include "display/Histogram.h"
#include "display/Zoom.h"
#include "display/ZoomCommands.h"
#include "display/forms/Akarusa.h"
#include "display/forms/Bairitsu.h"
#include "display/forms/Sharp.h"
#include "layout/forms/SizeInput.h"
#include "platform/DialogService.h"
#include "platform/forms/DibView.h"
#include "thumbnails/ThumbCachePaths.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/LeftPress.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

namespace {

// Reads the keyboard state at the moment of the call rather than from an event, so it also works
// in the `pressed` signal, which carries no event and so no modifiers.
bool shiftHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

// The thumbnail cache forgets the old thumbnail and remembers the new rotation.
void rememberRotation(const ViewerState& state, int folderNo, const QString& folder,
                      const QString& name, uint8_t rotation)
{
    // An empty path means no cache entry can be named for the photo, and then nothing is
    // remembered.
    const QString cachePath = ThumbCachePath(state, folderNo, folder, name);
    if (!cachePath.isEmpty()) RememberThumbRotation(cachePath, rotation);
}

}  // namespace

// Each menu command is connected under both of its object names, such as "N10" and "ZoomUpMenu",
// so either item runs the same handler. Calling this a second time would add a second connection
// to every signal, and each command would then run twice per click.
void TMainForm::ConnectZoomCommands()
{
    // Connects the `triggered` signal of the named menu item. Passing `this` as the context ties
    // each connection to the form's lifetime.
    auto on = [this](const char* name, std::function<void()> handler) {
        connect(MenuItem(QLatin1String(name)), &QAction::triggered, this, handler);
    };
    // The origin is captured by value into each lambda, so the zoom and rotate commands can tell a
    // menu from a button. The key entry points below pass CommandOrigin::Key instead.
    const CommandOrigin menu = CommandOrigin::Menu, button = CommandOrigin::Button;
    for (const char* name : {"N10", "ZoomUpMenu"})
        on(name, [this, menu] { RunZoomCommand(ZoomStepCommand(State, true, false, menu)); });
    for (const char* name : {"N12", "ZoomDownMenu"})
        on(name, [this, menu] { RunZoomCommand(ZoomStepCommand(State, false, false, menu)); });
    for (const char* name : {"N13", "ZoomKaijoMenu"})
        on(name, [this, menu] { RunZoomCommand(::EndZoomCommand(State, menu)); });
    for (const char* name : {"N7", "TurnLeftMenu"}) on(name, [this, menu] { Rotate(false, menu); });
    for (const char* name : {"N8", "TurnRightMenu"}) on(name, [this, menu] { Rotate(true, menu); });
    for (const char* name : {"N14", "AkarusaMenu"}) on(name, [this] { AkarusaCommand(false); });
    for (const char* name : {"N17", "SharpMenu"}) on(name, [this] { SharpCommand(false); });
    on("SizeNiniMenu", [this] { SizeNiniCommand(); });

    // The zoom buttons remember Shift as it was when they were pressed.
    for (QPushButton* zoomButton : {ZoomUpBtn, ZoomDownBtn})
        connect(zoomButton, &QPushButton::pressed, this, [this] { Zoom.ShiftAtMouseDown = shiftHeld(); });
    // `clicked` fires on release, after `pressed` has stored the Shift state. The zoom step
    // therefore uses Shift as it was at the press, even if it is let go before the button is.
    connect(ZoomUpBtn, &QPushButton::clicked, this, [this, button] {
        RunZoomCommand(ZoomStepCommand(State, true, Zoom.ShiftAtMouseDown, button));
    });
    connect(ZoomDownBtn, &QPushButton::clicked, this, [this, button] {
        RunZoomCommand(ZoomStepCommand(State, false, Zoom.ShiftAtMouseDown, button));
    });
    // The scope operator selects the free ::EndZoomCommand. Inside the class, the unqualified name
    // would find the member of the same name.
    connect(ZoomKaijoBtn, &QPushButton::clicked, this,
            [this, button] { RunZoomCommand(::EndZoomCommand(State, button)); });
    connect(TurnLeftBtn, &QPushButton::clicked, this, [this, button] { Rotate(false, button); });
    connect(TurnRightBtn, &QPushButton::clicked, this, [this, button] { Rotate(true, button); });
    connect(AkarusaBtn, &QPushButton::clicked, this, [this] { AkarusaCommand(true); });
    connect(SharpBtn, &QPushButton::clicked, this, [this] { SharpCommand(true); });

    // A left press on either label opens the magnification dialog. Only RitsuLbl gets the
    // pointing-hand cursor.
    OnLeftPress(this, RitsuLbl, [this] { DirectMagnificationCommand(); });
    OnLeftPress(this, HenshuLbl, [this] { DirectMagnificationCommand(); });
    RitsuLbl->setCursor(Qt::PointingHandCursor);

    // The view's mouse signals are forwarded to the handlers below. They share Zoom.ViewMouseX/Y,
    // Zoom.ShiftAtMouseDown and Zoom.ZoomDragging with the button handlers above.
    connect(ViewImg, &DibView::mousePressed, this, [this](QMouseEvent* e) { ViewImgMouseDown(e); });
    connect(ViewImg, &DibView::mouseMoved, this, [this](QMouseEvent* e) { ViewImgMouseMove(e); });
    connect(ViewImg, &DibView::mouseReleased, this, [this](QMouseEvent* e) { ViewImgEndDrag(e); });
    connect(ViewImg, &DibView::mouseDoubleClicked, this, [this](QMouseEvent* e) { ViewImgDblClick(e); });
    // With tracking on, `mouseMoved` arrives while no button is held. ViewImgMouseMove relies on
    // this to keep the cursor and pointer position current while hovering.
    ViewImg->setMouseTracking(true);
}

// Keys 1 and 2, B, V and N.
void TMainForm::RotateCommand(int direction) { Rotate(direction > 0, CommandOrigin::Key); }
// Shift comes from the key event here, while the buttons take it from the state recorded at their
// press.
void TMainForm::ZoomInCommand(bool shift)
{
    RunZoomCommand(ZoomStepCommand(State, true, shift, CommandOrigin::Key));
}
void TMainForm::ZoomOutCommand(bool shift)
{
    RunZoomCommand(ZoomStepCommand(State, false, shift, CommandOrigin::Key));
}
void TMainForm::EndZoomCommand() { RunZoomCommand(::EndZoomCommand(State, CommandOrigin::Key)); }

// The callback runs whenever ::RotateCommand reports a new rotation for a file. The flag is set
// before the cache is written, so it is already in place by the time the write happens.
void TMainForm::Rotate(bool right, CommandOrigin origin)
{
    RunZoomCommand(::RotateCommand(State, right, origin,
                                   [this](int folderNo, const QString& folder, const QString& name,
                                          uint8_t rotation) {
                                       State.IgnoreNextFolderChange = true;
                                       rememberRotation(State, folderNo, folder, name, rotation);
                                   }));
}

// Applies the steps of a command result in a fixed order: focus, strip redraw, leaving panes, then
// rendering. A result with Done false changes nothing. When LeavePanorama is set, the function
// returns before the Render field is looked at.
void TMainForm::RunZoomCommand(const ZoomCommandResult& result)
{
    if (!result.Done) return;
    // Moves keyboard focus to DummyBtn, away from the control that was just used.
    if (result.FocusDummy) DummyBtn->setFocus();
    if (result.RedrawStrip) DrawStrip(State.StripDirection, true);
    if (result.LeavePanorama) {
        // Panes end: the photo of the strip is opened alone again.
        BusyCursor busy;
        // Unlike the render path below, this step sets CommandsEnabled back to true
        // unconditionally instead of restoring its earlier value.
        State.CommandsEnabled = false;
        MenuItem(QStringLiteral("NoPanoramicMenu"))->setChecked(true);
        JoutaiLbl->setText(QStringLiteral("【パノラマ解除中】"));
        // Paints at once so the status text is visible before the blocking OpenPhoto call. An
        // update() would wait for the event loop.
        repaint();
        OpenPhoto(State.CurrentPhoto, State.StripDirection);
        State.CommandsEnabled = true;
        return;
    }
    if (result.Render == Rerender::None) return;
    BusyCursor busy;
    // The earlier value is saved and restored, so a call made while commands were already disabled
    // leaves them disabled.
    const bool gate = State.CommandsEnabled;
    State.CommandsEnabled = false;  // no command runs while the picture is rebuilt
    if (result.Render == Rerender::ZoomView) {
        RenderZoomCurrent();
    } else {
        // Every Render value other than None and ZoomView takes this branch. The cursor is set to
        // the arrow after the plain render.
        RenderCurrent();
        ViewImg->setCursor(Qt::ArrowCursor);
    }
    State.CommandsEnabled = gate;
}

// Does nothing when no photo is shown or the source image is empty. The pane origins are zeroed
// before rendering. Each optional label field is applied only when the render supplies it, so the
// labels it leaves empty keep their text.
void TMainForm::RenderZoomCurrent()
{
    if (!State.PhotoDisplayed() || State.SourceImage.IsEmpty()) return;
    Display.PaneOriginX = Display.PaneOriginY = 0;
    const ZoomRenderResult result = RenderZoomView(State, Display, Zoom, ViewImg->Picture());
    const RenderResult& labels = result.Labels;
    if (labels.RitsuLbl) RitsuLbl->setText(*labels.RitsuLbl);
    if (labels.HenshuHint) HenshuLbl->setToolTip(*labels.HenshuHint);
    if (labels.JoutaiLbl) JoutaiLbl->setText(*labels.JoutaiLbl);
    if (labels.SizeLbl) SizeLbl->setText(*labels.SizeLbl);
    if (labels.Caption) setWindowTitle(*labels.Caption);
    // AllZoomButtons enables all three buttons. Otherwise, ZoomButtonsNormal true enables zoom up
    // and down and disables ZoomKaijoBtn, and false does the reverse. When neither field is set,
    // the buttons keep their state.
    if (result.AllZoomButtons) {
        for (QPushButton* button : {ZoomUpBtn, ZoomDownBtn, ZoomKaijoBtn}) button->setEnabled(true);
    } else if (labels.ZoomButtonsNormal) {
        ZoomUpBtn->setEnabled(*labels.ZoomButtonsNormal);
        ZoomDownBtn->setEnabled(*labels.ZoomButtonsNormal);
        ZoomKaijoBtn->setEnabled(!*labels.ZoomButtonsNormal);
    }
    if (result.MoveCursor) ViewImg->setCursor(Qt::SizeAllCursor);
    if (labels.HistogramChanged) ShowHistogramChart();
    ViewImg->update();
}

void TMainForm::ViewImgMouseDown(QMouseEvent* event)
{
    // The position and Shift state are stored for every button, and even while commands are
    // disabled, because they are recorded before the checks that follow.
    Zoom.ViewMouseX = int(event->position().x());
    Zoom.ViewMouseY = int(event->position().y());
    Zoom.ShiftAtMouseDown = event->modifiers() & Qt::ShiftModifier;
    if (event->button() != Qt::LeftButton || !State.CommandsEnabled) return;
    DummyBtn->setFocus();
    if (State.ZoomActive) {
        // The drag is measured in global screen coordinates, so its deltas do not depend on where
        // the press fell inside the view.
        const QPoint screen = event->globalPosition().toPoint();
        BeginZoomDrag(Zoom, screen.x(), screen.y());
    }
}

void TMainForm::ViewImgMouseMove(QMouseEvent* event)
{
    Zoom.ViewMouseX = int(event->position().x());
    Zoom.ViewMouseY = int(event->position().y());
    ClearHighlight();
    // Cursor priority: panes first, then zoom, then the plain arrow. This runs on every move,
    // including moves with no drag.
    ViewImg->setCursor(State.PanoramaMode != 0 ? Qt::PointingHandCursor
                       : State.ZoomActive      ? Qt::SizeAllCursor
                                               : Qt::ArrowCursor);
    if (!Zoom.ZoomDragging) return;
    // When the pointer leaves the view, the drag is finished through the same path as a release.
    if (!ViewImg->rect().contains(event->position().toPoint())) {
        ViewImgEndDrag(event);  // the drag left the view
        return;
    }
    const QPoint screen = event->globalPosition().toPoint();
    // Uses repaint rather than update so the picture is redrawn during the move itself, and only
    // when MoveZoomDrag reports a change.
    if (MoveZoomDrag(State, Display, Zoom, ViewImg->Picture(), screen.x(), screen.y()))
        ViewImg->repaint();  // at once: the picture follows the mouse
}

// Returns at once unless a zoom drag is in progress. This makes a release after the drag has
// already ended (for example, after the pointer left the view) do nothing.
void TMainForm::ViewImgEndDrag(QMouseEvent*)
{
    if (!Zoom.ZoomDragging) return;
    ZoomWindowResult finished;
    BusyCursor busy;
    if (EndZoomDrag(State, Display, Zoom, ViewImg->Picture(), finished)) {
        if (finished.HistogramChanged) ShowHistogramChart();
        ViewImg->update();
    }
}

void TMainForm::ViewImgDblClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // Any drag still marked is dropped without going through EndZoomDrag, so the release that
    // follows the double click finds nothing to finish.
    Zoom.ZoomDragging = false;
    const QPoint at = event->position().toPoint();
    RunZoomCommand(DoubleClickZoom(State, Display, Zoom, at.x(), at.y()));
}

void TMainForm::DirectMagnificationCommand()
{
    // BeforeDirectMagnification decides whether the dialog opens at all. The dialog is seeded with
    // the image size and the current percentage, and ::ApplyDirectMagnification interprets its
    // text.
    if (!BeforeDirectMagnification(State)) return;
    TBairitsuForm dialog(State.ImageWidth, State.ImageHeight, State.ZoomPercent, this);
    if (dialog.exec() != QDialog::Accepted) return;
    RunZoomCommand(ApplyDirectMagnification(State, dialog.Text()));
}

// The checks run in order: commands enabled, a photo shown, not in pane mode. fromButton changes
// only the first line of the message. The dialog gets RedrawDisplayedPhoto as a callback, and
// PhotoEdited is set only when it is accepted.
void TMainForm::AkarusaCommand(bool fromButton)
{
    if (!State.CommandsEnabled) return;
    if (!State.PhotoDisplayed()) {
        ShowMessageLines({fromButton ? QStringLiteral("「明るさ」ボタンは、現在表示されている写真の")
                                     : QStringLiteral("このメニューは、現在表示されている写真の"),
                          QStringLiteral("明るさとコントラストを調整するときに使います。"),
                          QStringLiteral("調整の結果は、プレビューで確かめながら"),
                          QStringLiteral("決めることができます。")});
        return;
    }
    if (State.PanoramaMode != 0) {
        ShowMessageLines(PanoramaEditLines());
        return;
    }
    TAkarusaForm dialog(State, Display, Zoom, [this] { RedrawDisplayedPhoto(); }, this);
    if (dialog.exec() == QDialog::Accepted) State.PhotoEdited = true;
}

void TMainForm::SharpCommand(bool fromButton)
{
    if (!State.CommandsEnabled) return;
    AdjustCommandResult switched;
    // BeforePhotoSharpnessDialog can fill `switched` even when the dialog is allowed to open.
    // Declined returns without any message.
    switch (BeforePhotoSharpnessDialog(State, switched)) {
    case PhotoDialogGate::NoPhoto:
        ShowMessageLines({fromButton ? QStringLiteral("「Sharp」ボタンは、現在表示されている写真の")
                                     : QStringLiteral("このメニューは、現在表示されている写真の"),
                          QStringLiteral("シャープネス（輪郭補正）を、"),
                          QStringLiteral("この写真だけ個別に設定するときに使います。"),
                          QStringLiteral("写真を表示してから使ってください。")});
        return;
    case PhotoDialogGate::Panorama: ShowMessageLines(PanoramaEditLines()); return;
    case PhotoDialogGate::Declined: return;
    case PhotoDialogGate::Open: break;
    }
    // The view is brought up to date with `switched` before the dialog is shown, whether or not
    // the dialog is then accepted.
    ApplyAdjustedView(switched);  // switched to high quality first
    TSharpForm dialog(State.PhotoSharpness, this);
    if (dialog.exec() != QDialog::Accepted) return;
    bool drawHistogram = false;
    // SetPhotoSharpness sets drawHistogram, which then decides between drawing the histogram and
    // clearing it.
    ApplyAdjustedView(SetPhotoSharpness(State, dialog.Level(), drawHistogram));
    if (drawHistogram) DrawHistogramNow();
    else ClearHistogramNow();
}

// The result is taken by value so its Render field can be cleared, which stops ApplyAdjustResult
// from rendering on its own. Any Render other than None then leads to one and the same
// RedrawDisplayedPhoto call.
void TMainForm::ApplyAdjustedView(AdjustCommandResult result)
{
    // Renders through RedrawDisplayedPhoto so that zoom mode stays on.
    const Rerender render = result.Render;
    result.Render = Rerender::None;
    ApplyAdjustResult(result);
    if (render != Rerender::None) {
        BusyCursor busy;
        RedrawDisplayedPhoto();
    }
}

void TMainForm::SizeNiniCommand()
{
    if (!State.CommandsEnabled) return;
    // Paints the window before the modal dialog opens over it.
    repaint();
    TSizeInputForm dialog(State, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The menu item is checked and the new mode stored only on accept. The settings are saved
    // before ApplyWindowSize resizes the window.
    MenuItem(QStringLiteral("SizeNiniMenu"))->setChecked(true);
    State.WindowSizeMode = uint8_t(SizeInput::ModeForChoice(dialog.Choice()));
    State.CustomViewWidth = dialog.ViewWidth();
    State.CustomViewHeight = dialog.ViewHeight();
    SaveSettings();
    ApplyWindowSize();
}
