#include "app/forms/NavigationFlow.h"

#include "app/PendingStep.h"
#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"
#include "display/Render.h"
#include "folders/forms/FolderPanel.h"
#include "platform/forms/WindowPlacement.h"
#include "thumbnails/Strip.h"
#include "thumbnails/forms/ThumbPanel.h"
#include "thumbnails/forms/WideThumb.h"

#include <QCursor>

NavigationFlow::NavigationFlow(TMainForm& form) : QObject(&form), f_(form)
{
    using enum CommandId;
    TThumbPanel* strip = &f_.Strip();
    TWideThumbForm* wide = &f_.WideThumbs();
    f_.On(NextPhoto, [this](const Invocation& how) { PhotoStep(true, how); });
    f_.On(PreviousPhoto, [this](const Invocation& how) { PhotoStep(false, how); });
    // A direction flag, not a member-function pointer: GCC 12 with the address
    // sanitizer reported a stack read outside any object when the captured
    // pointer was called (and warned that it may be uninitialised).
    auto scroll = [strip](bool forward, int step) {
        return [strip, forward, step](const Invocation&) {
            strip->ClearHighlight();
            if (forward) strip->ScrollForward(step);
            else strip->ScrollBack(step);
        };
    };
    f_.On(ScrollStripBack1, scroll(false, 1));
    f_.On(ScrollStripForward1, scroll(true, 1));
    f_.On(ScrollStripBack8, scroll(false, 8));
    f_.On(ScrollStripForward8, scroll(true, 8));
    f_.On(WideThumbnails, [this](const Invocation&) { OpenWideThumbs(); });
    f_.On(StripToFirst, [strip](const Invocation&) { strip->ToFirst(); });
    f_.On(StripToLast, [strip](const Invocation&) { strip->ToLast(); });
    f_.On(NextFolder, [this](const Invocation&) {
        f_.FocusDummy();
        f_.Folders().Navigator().NextFolder(f_.Folders().SelectedTreeNode());
    });
    f_.On(PreviousFolder, [this](const Invocation&) {
        f_.FocusDummy();
        f_.Folders().Navigator().PreviousFolder(f_.Folders().SelectedTreeNode());
    });
    // The wide mode changes the cells under the mouse: its key parks the
    // pointer on the selection as a step does.
    f_.On(N9, [this, strip](const Invocation& how) {
        if (how.Origin != CommandOrigin::Key) return f_.Apply(ToggleWideMode(f_.State));
        WithCursorOnSelection([this] { f_.Apply(ToggleWideMode(f_.State)); });
        strip->ClearHighlight();
    });

    connect(strip, &TThumbPanel::cellChosen, this, [this](int cell) { OpenCell(cell); });
    connect(strip, &TThumbPanel::wideRequested, this, &NavigationFlow::OpenWideThumbs);
    connect(wide, &TWideThumbForm::cellChosen, this, [this](int cell) { OpenCell(cell); });
}

void NavigationFlow::PhotoStep(bool next, const Invocation& how)
{
    ViewerState& s = f_.State;
    f_.FocusDummy();
    const Strip::Step step = PhotoStepPast(s, f_.Viewer().PendingPhoto(), next, how.Shift);
    if (step.moved) f_.Strip().DrawStrip(step.drawDirection, false);
    if (!step.open) return;
    auto open = [this] {
        f_.Strip().ClearHighlight();
        f_.OpenPhoto(f_.State.CurrentPhoto);
    };
    if (how.KeepCursor) open();
    else WithCursorOnSelection(open);
}

void NavigationFlow::WithCursorOnSelection(const std::function<void()>& work)
{
    // The mouse waits on the selection frame while the photo changes, so the
    // hover does not jump to whatever cell slides under it. Where the pointer
    // cannot be moved (Wayland) it stays put and the hover is restored alike.
    TThumbPanel& strip = f_.Strip();
    const QPoint saved = QCursor::pos();
    QWidget* savedControl = strip.HoverControl();
    MovePointer(strip.SelectionCentre());
    work();
    strip.SetHoverControl(savedControl);
    MovePointer(saved);
}

void NavigationFlow::OpenWideThumbs()
{
    if (!f_.State.CommandsEnabled) return;
    TThumbPanel& strip = f_.Strip();
    f_.WideThumbs().Open(QRect(strip.mapToGlobal(QPoint(0, 0)), strip.size()));
}

void NavigationFlow::OpenCell(int cell)
{
    ViewerState& s = f_.State;
    if (!s.CommandsEnabled || cell < 1 || cell > TWideThumbForm::LastCell) return;
    const int p = Strip::CellEntry(s.CurrentPhoto, cell, s.StripDirection);
    if (p < 1 || p > s.PhotoCount || s.PhotoList[p].Name.isEmpty()) return;
    const int old = s.CurrentPhoto;
    s.CurrentPhoto = p;
    Strip::StorePosition(s);
    f_.Strip().DrawStrip(p < old ? -1 : 1, false);
    f_.OpenPhoto(s.CurrentPhoto);
    f_.Strip().SkipNextCellMove();
}
