// Panorama display in the main window: filling the panes, the mode menu,
// the state label that switches it, and a double-click that leaves it for
// one pane's photo.
#include "app/MenuChoices.h"
#include "app/forms/Main.h"
#include "display/Panorama.h"
#include "display/forms/ExifPanel.h"
#include "display/forms/HenshuPanel.h"
#include "display/forms/PhotoView.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/LeftPress.h"
#include "slideshow/SlideshowRun.h"

#include <QLabel>

void TMainForm::ConnectPanorama()
{
    // Each panorama item passes its own mode value, taken from the MenuChoices::Panorama pairs of
    // command id and mode.
    for (const auto& [id, mode] : MenuChoices::Panorama)
        On(id, [this, mode](const Invocation&) { PanoramaMenuClick(mode); });
    auto* joutai = findChild<QLabel*>(QStringLiteral("JoutaiLbl"));
    joutai->setToolTip(QStringLiteral(
        "現在の表示モードです。ここをクリックすると、パノラマモードと通常モードの切替ができます。"));
    // Clicking the state label toggles between panorama and normal display.
    OnLeftPress(this, joutai, [this] { JoutaiLblClick(); });
    // A double-click on the view is read as a click on one pane.
    connect(ViewImg, &TPhotoView::doubleClicked, this, [this](QPoint at) { PaneDoubleClick(at); });
}

void TMainForm::PanoramaMenuClick(int mode)
{
    if (!State.CommandsEnabled) return;
    // The mode and checks change even with no photo on view, so the next photo opened uses the new
    // layout.
    State.PanoramaMode = mode;
    SyncMenuChecks();
    if (!State.PhotoDisplayed()) return;
    BusyCursor busy;
    // Reopening the current photo applies the new layout; OpenPhoto fills the panes when the mode
    // is not 0.
    OpenPhoto(State.CurrentPhoto);
}

void TMainForm::JoutaiLblClick()
{
    // While a slideshow takes input, a click on the label stops it instead of toggling.
    if (Slideshow::TakesInput(State)) return StopSlideshow();
    if (!State.CommandsEnabled) return;
    // Any non-zero mode counts as panorama. Leaving sets 0, and entering always picks mode 1,
    // whatever mode was used before.
    if (State.PanoramaMode != 0) {
        State.PanoramaMode = 0;
        SyncMenuChecks();
        if (!State.PhotoDisplayed()) {
            HenshuPnl->SetJoutai(QStringLiteral("【写真未表示】"));
            return repaint();
        }
        HenshuPnl->SetJoutai(QStringLiteral("【パノラマ解除中】"));
        repaint();
    } else {
        State.PanoramaMode = 1;
        SyncMenuChecks();
        HenshuPnl->SetJoutai(QStringLiteral("【パノラマモード】"));
        repaint();
        // The label is updated before this check, so it shows panorama mode even with no photo.
        if (!State.PhotoDisplayed()) return;
    }
    BusyCursor busy;
    OpenPhoto(State.CurrentPhoto);
}

void TMainForm::PaneDoubleClick(QPoint at)
{
    if (State.PanoramaMode == 0 || !State.CommandsEnabled) return;
    // PaneAt maps the click point, within the full view size, to the pane number that indexes
    // PaneState.
    const int pane = Panorama::PaneAt(State.PanoramaMode, at.x(), at.y(), State.ViewWidth, State.ViewHeight);
    const PhotoEditState chosen = State.PaneState[size_t(pane)];
    if (chosen.DisplayedPhoto.isEmpty()) return;  // a black pane holds no photo
    State.PanoramaMode = 0;
    SyncMenuChecks();
    HenshuPnl->SetJoutai(QStringLiteral("【パノラマ解除中】"));
    repaint();
    BusyCursor busy;
    // The photo is opened by its folder and name, since a pane's saved state holds those, not a
    // list index.
    OpenPhotoByPath(chosen.DisplayedFolder + '/' + chosen.DisplayedPhoto);
}

void TMainForm::OpenPanes()
{
    const int mode = State.PanoramaMode;
    const int panes = Panorama::PaneCount(mode);
    // Indexed from 1 by pane number; a 0 entry means the pane lies past an end of the photo list.
    const std::array<int, 5> entries =
        Panorama::PaneEntries(mode, State.CurrentPhoto, State.StripDirection, State.PhotoCount);
    const int viewWidth = State.ViewWidth, viewHeight = State.ViewHeight;
    if (!State.SlideshowRunning) ActiveView().HideComments();
    RenderPicture().Fill(0, 0, 0);
    // Set only while the loop runs, and cleared before the full view size is restored.
    fillingPanes_ = true;
    for (int n = 1; n <= panes; ++n) {
        // Each pane's state is reset first, so a pane left black holds no photo, which
        // PaneDoubleClick relies on.
        State.PaneState[size_t(n)] = PhotoEditState{};
        if (entries[size_t(n)] == 0) continue;  // past an end of the list: black
        const QRect pane = Panorama::PaneRect(mode, n, viewWidth, viewHeight);
        // Each photo is opened as if the view were just its pane: the size and origin are set to
        // the pane's rectangle.
        State.ViewWidth = pane.width();
        State.ViewHeight = pane.height();
        Display.PaneOriginX = pane.left();
        Display.PaneOriginY = pane.top();
        OpenListedPhoto(State, DisplayedInfo, entries[size_t(n)], *this);
        // Copies only the edit-state part of State, so each pane keeps its own settings after the
        // next pane loads.
        State.PaneState[size_t(n)] = static_cast<const PhotoEditState&>(State);
    }
    fillingPanes_ = false;
    // Puts back the full view size and origin saved before the loop.
    State.ViewWidth = viewWidth;
    State.ViewHeight = viewHeight;
    Display.PaneOriginX = Display.PaneOriginY = 0;
    // Pane 1's edit state becomes the current one, so commands act on the first pane's photo.
    static_cast<PhotoEditState&>(State) = State.PaneState[1];
    State.PaneCount = panes;
    // Zoom is turned off for the whole panorama.
    State.ZoomActive = false;
    ClearHistogramNow();
    ActiveView().ResetCursor();
    if (State.SlideshowRunning) return;  // labels and comments follow the slide
    ExifPnl->Empty();
    ExifPnl->ShowFileName(QStringLiteral("【パノラマモード】"));
    HenshuPnl->SetJoutai(QStringLiteral("【パノラマモード】"));
    RedrawAllComments();
    ActiveView().update();
}
