/*
 * Switches panorama mode from the menu, the status label or a double click on a pane, and fills a
 * panorama's panes one photo at a time. OpenPanes resets the Fill record and starts OpenNextPane,
 * which walks the panes in order. InPane opens each pane with the view size and pane origin set to
 * that pane's rectangle. A pane that must decode suspends the walk until its callback resumes it,
 * and the fills_ counter lets a callback from an older fill stop there. FinishPanes copies pane
 * 1's state into the main state at the end.
 */
#include "app/forms/PanoramaFlow.h"

#include "app/MenuChoices.h"
#include "app/forms/CommentFlow.h"
#include "app/forms/Main.h"
#include "app/forms/SlideshowFlow.h"
#include "app/forms/ViewFlow.h"
#include "display/Panorama.h"
#include "display/forms/ExifPanel.h"
#include "display/forms/HenshuPanel.h"
#include "display/forms/PhotoView.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/LeftPress.h"
#include "slideshow/SlideshowRun.h"

#include <QLabel>

PanoramaFlow::PanoramaFlow(TMainForm& form) : QObject(&form), f_(form)
{
    for (const auto& [id, mode] : MenuChoices::Panorama)
        f_.On(id, [this, mode](const Invocation&) { MenuClick(mode); });
    auto* joutai = f_.findChild<QLabel*>(QStringLiteral("JoutaiLbl"));
    joutai->setToolTip(QStringLiteral(
        "現在の表示モードです。ここをクリックすると、パノラマモードと通常モードの切替ができます。"));
    OnLeftPress(this, joutai, [this] { JoutaiLblClick(); });
    connect(&f_.View(), &TPhotoView::doubleClicked, this, [this](QPoint at) { PaneDoubleClick(at); });
}

void PanoramaFlow::MenuClick(int mode)
{
    ViewerState& s = f_.State;
    // Ignored while commands are off; the current photo is reopened in the new mode only when one
    // is displayed.
    if (!s.CommandsEnabled) return;
    s.PanoramaMode = mode;
    f_.SyncMenuChecks();
    if (!s.PhotoDisplayed()) return;
    BusyCursor busy;
    f_.OpenPhoto(s.CurrentPhoto);
}

void PanoramaFlow::JoutaiLblClick()
{
    ViewerState& s = f_.State;
    // While a run takes input, a click on the label stops the run instead; otherwise it toggles
    // between mode 0 and mode 1.
    if (Slideshow::TakesInput(s)) return f_.Slideshow().Stop();
    if (!s.CommandsEnabled) return;
    if (s.PanoramaMode != 0) {
        s.PanoramaMode = 0;
        f_.SyncMenuChecks();
        if (!s.PhotoDisplayed()) {
            f_.Henshu().SetJoutai(QStringLiteral("【写真未表示】"));
            return f_.repaint();
        }
        f_.Henshu().SetJoutai(QStringLiteral("【パノラマ解除中】"));
        f_.repaint();
    } else {
        s.PanoramaMode = 1;
        f_.SyncMenuChecks();
        f_.Henshu().SetJoutai(QStringLiteral("【パノラマモード】"));
        f_.repaint();
        if (!s.PhotoDisplayed()) return;
    }
    BusyCursor busy;
    f_.OpenPhoto(s.CurrentPhoto);
}

void PanoramaFlow::PaneDoubleClick(QPoint at)
{
    ViewerState& s = f_.State;
    if (s.PanoramaMode == 0 || !s.CommandsEnabled) return;
    // PaneState is read only after SettleOpen, then the chosen pane's photo is opened by folder
    // and name with panorama off.
    f_.Viewer().SettleOpen();  // the panes asked for
    const int pane = Panorama::PaneAt(s.PanoramaMode, at.x(), at.y(), s.ViewWidth, s.ViewHeight);
    const PhotoEditState chosen = s.PaneState[size_t(pane)];
    if (chosen.DisplayedPhoto.isEmpty()) return;  // a black pane holds no photo
    s.PanoramaMode = 0;
    f_.SyncMenuChecks();
    f_.Henshu().SetJoutai(QStringLiteral("【パノラマ解除中】"));
    f_.repaint();
    BusyCursor busy;
    f_.OpenPhotoByPath(chosen.DisplayedFolder + '/' + chosen.DisplayedPhoto);
}

void PanoramaFlow::OpenPanes()
{
    ViewerState& s = f_.State;
    fill_ = Fill{};
    // Each fill starts from an empty record, and the new fills_ value makes callbacks from any
    // earlier fill stop.
    ++fills_;
    fill_.Mode = s.PanoramaMode;
    fill_.Panes = Panorama::PaneCount(fill_.Mode);
    fill_.Entries = Panorama::PaneEntries(fill_.Mode, s.CurrentPhoto, s.StripDirection, s.PhotoCount);
    fill_.ViewWidth = s.ViewWidth;
    fill_.ViewHeight = s.ViewHeight;
    // Panes 1..Panes are reset; index 0 is not used.
    for (int n = 1; n <= fill_.Panes; ++n) s.PaneState[size_t(n)] = PhotoEditState{};
    if (!s.SlideshowRunning) f_.Viewer().ActiveView().HideComments();
    f_.Viewer().RenderPicture().Fill(0, 0, 0);
    OpenNextPane();
}

void PanoramaFlow::OpenNextPane()
{
    ViewerState& s = f_.State;
    // Panes whose entry is 0 stay black. An open that does not decode records its state at once
    // and the loop goes on; a decoding one returns, and its callback resumes with the next pane,
    // so a fill has at most one decode outstanding.
    while (fill_.Next <= fill_.Panes) {
        const int n = fill_.Next++;
        const int entry = fill_.Entries[size_t(n)];
        if (entry == 0) continue;  // past an end of the list: black
        OpenRequest request;
        OpenOutcome begun = OpenOutcome::Dropped;
        InPane(n, [&] { begun = BeginListedOpen(s, f_.DisplayedInfo, entry, f_.Viewer(), request); });
        if (begun != OpenOutcome::Decoding) {
            s.PaneState[size_t(n)] = static_cast<const PhotoEditState&>(s);
            continue;
        }
        // fill holds the counter at request time; the pane's result is still applied before the
        // check.
        auto arrived = [this, n, fill = fills_](const OpenRequest& r, DecodedPhoto& result) {
            ViewerState& state = f_.State;
            OpenOutcome finished = OpenOutcome::Dropped;
            InPane(n, [&] { finished = FinishListedOpen(state, r, result, f_.Viewer()); });
            // A read-error message runs the events: panes asked for meanwhile go on alone.
            if (fill != fills_) return;
            if (finished != OpenOutcome::Dropped)
                state.PaneState[size_t(n)] = static_cast<const PhotoEditState&>(state);
            f_.Viewer().ActiveView().update();
            OpenNextPane();
        };
        f_.Viewer().DecodePane(std::move(request), std::move(arrived));
        return;
    }
    FinishPanes();
}

// For the duration of work the view size and pane origin describe pane n and filling_ is true;
// afterwards they return to the fill's saved size and origin 0.
void PanoramaFlow::InPane(int n, const std::function<void()>& work)
{
    ViewerState& s = f_.State;
    const QRect pane = Panorama::PaneRect(fill_.Mode, n, fill_.ViewWidth, fill_.ViewHeight);
    s.ViewWidth = pane.width();
    s.ViewHeight = pane.height();
    f_.Display.PaneOriginX = pane.left();
    f_.Display.PaneOriginY = pane.top();
    filling_ = true;
    work();
    filling_ = false;
    s.ViewWidth = fill_.ViewWidth;
    s.ViewHeight = fill_.ViewHeight;
    f_.Display.PaneOriginX = f_.Display.PaneOriginY = 0;
}

void PanoramaFlow::FinishPanes()
{
    ViewerState& s = f_.State;
    // Pane 1's state becomes the displayed state; zoom is turned off.
    static_cast<PhotoEditState&>(s) = s.PaneState[1];
    s.PaneCount = fill_.Panes;
    s.ZoomActive = false;
    f_.Viewer().ClearHistogramNow();
    f_.Viewer().ActiveView().ResetCursor();
    if (s.SlideshowRunning) return;  // labels and comments follow the slide
    f_.Exif().Empty();
    f_.Exif().ShowFileName(QStringLiteral("【パノラマモード】"));
    f_.Henshu().SetJoutai(QStringLiteral("【パノラマモード】"));
    f_.Comments().RedrawAll();
    f_.Viewer().ActiveView().update();
}

QString PanoramaFlow::PendingPhoto() const
{
    // The name of the first pane's photo, or an empty string when its entry lies outside
    // 1..PhotoCount, such as 0 past an end of the list.
    const int entry = fill_.Entries[1];
    const ViewerState& s = f_.State;
    return entry >= 1 && entry <= s.PhotoCount ? s.PhotoList[size_t(entry)].Name : QString();
}
