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
    const int mode = s.PanoramaMode;
    const int panes = Panorama::PaneCount(mode);
    const std::array<int, 5> entries =
        Panorama::PaneEntries(mode, s.CurrentPhoto, s.StripDirection, s.PhotoCount);
    const int viewWidth = s.ViewWidth, viewHeight = s.ViewHeight;
    if (!s.SlideshowRunning) f_.Viewer().ActiveView().HideComments();
    f_.Viewer().RenderPicture().Fill(0, 0, 0);
    filling_ = true;
    for (int n = 1; n <= panes; ++n) {
        s.PaneState[size_t(n)] = PhotoEditState{};
        if (entries[size_t(n)] == 0) continue;  // past an end of the list: black
        const QRect pane = Panorama::PaneRect(mode, n, viewWidth, viewHeight);
        s.ViewWidth = pane.width();
        s.ViewHeight = pane.height();
        f_.Display.PaneOriginX = pane.left();
        f_.Display.PaneOriginY = pane.top();
        OpenListedPhoto(s, f_.DisplayedInfo, entries[size_t(n)], f_.Viewer());
        s.PaneState[size_t(n)] = static_cast<const PhotoEditState&>(s);
    }
    filling_ = false;
    s.ViewWidth = viewWidth;
    s.ViewHeight = viewHeight;
    f_.Display.PaneOriginX = f_.Display.PaneOriginY = 0;
    static_cast<PhotoEditState&>(s) = s.PaneState[1];
    s.PaneCount = panes;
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
