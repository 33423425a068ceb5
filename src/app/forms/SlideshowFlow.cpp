/*
 * Runs a slideshow from the main window. Command shows the settings dialog, saves what it took
 * over, may rewind the strip, then either hands over to the full-screen view or calls RunHere.
 * RunHere gives Slideshow::RunSlideshow a MainSlideHost, through which the run opens photos, plays
 * transitions and shows labels. BeginRun inhibits the screen saver, sets the cursor, blackens the
 * slide buffer and installs a SlideInput; EndRun undoes each of these. SlideInput turns keys and
 * presses into a skip or Stop, and Stop only asks the run to end.
 */
#include "app/forms/SlideshowFlow.h"

#include "app/forms/CommentFlow.h"
#include "app/forms/FullScreenFlow.h"
#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"
#include "display/PhotoInfo.h"
#include "display/forms/ExifPanel.h"
#include "display/forms/HenshuPanel.h"
#include "display/forms/PhotoView.h"
#include "folders/forms/FolderPanel.h"
#include "platform/forms/InputDiscard.h"
#include "platform/forms/ScreenSaver.h"
#include "platform/forms/WindowPlacement.h"
#include "slideshow/SlideshowRun.h"
#include "slideshow/Transitions.h"
#include "slideshow/forms/Slide.h"
#include "thumbnails/Strip.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <random>

namespace {

// Input while a run waits or draws: a next key skips the wait, anything
// else stops; a press anywhere stops; the wheel is dropped. A dialog opened
// during the run gets its input as usual.
class SlideInput : public QObject {
public:
    explicit SlideInput(TMainForm& form, SlideshowFlow& flow) : form_(form), flow_(flow)
    {
        // The filter is application-wide, so every widget's events pass through here first; the
        // destructor removes it, so it lasts exactly as long as the object BeginRun makes.
        qApp->installEventFilter(this);
    }
    ~SlideInput() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A dialog the run opened (the unsaved-edits prompt) takes its own input.
        if (qobject_cast<QDialog*>(QApplication::activeModalWidget())) return false;
        switch (event->type()) {
        // Every key press is swallowed, even when the run takes no input at that moment.
        case QEvent::KeyPress: Key(static_cast<QKeyEvent*>(event)->key()); return true;
        // Releases, shortcut overrides, the wheel and other clicks are dropped, so nothing reaches
        // menus or the view during a run.
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return true;
        case QEvent::MouseButtonPress:
            if (Slideshow::TakesInput(form_.State)) flow_.Stop();
            return true;
        // Leaving the application stops the run, but the event still passes on.
        case QEvent::ApplicationDeactivate:
            if (Slideshow::TakesInput(form_.State)) flow_.Stop();
            return false;
        default: return false;
        }
    }

private:
    void Key(int key)
    {
        ViewerState& s = form_.State;
        // A forward key, judged by the strip's direction, skips the wait, but during a transition
        // it is only dropped; any other key stops the run. Pending input is discarded after each
        // key that is handled.
        if (!Slideshow::TakesInput(s)) return;
        const bool next = IsForwardKey(key, s.StripDirection);
        if (!next) flow_.Stop();
        else if (!s.SlideTransitionRunning) Slideshow::RequestSkip(s);
        DiscardPendingInput();
    }

    TMainForm& form_;
    SlideshowFlow& flow_;
};

// One generator for the whole program, seeded once, on first use, from the steady clock's count
// cut to 32 bits.
std::mt19937& StarSandRandom()
{
    static std::mt19937 random(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

// Each enumerated setting is clamped to 0..3, so a stored SlideEffect of 7 becomes 3 and one of -1
// becomes 0.
Transitions::Settings TransitionOf(const ViewerState& s)
{
    Transitions::Settings t;
    t.effect = Transitions::Effect(std::clamp(s.SlideEffect, 0, 3));
    t.starSandSpeed = s.StarSandSpeed;
    t.pageFrom = Transitions::PageFrom(std::clamp(s.PageDirection, 0, 3));
    t.pageSpeed = s.PageSpeed;
    t.fadeMode = Transitions::FadeMode(std::clamp(s.FadeMode, 0, 3));
    t.fadeSpeed = s.FadeSpeed;
    return t;
}

// What a run needs of the window it shows in.
class MainSlideHost : public SlideshowHost {
public:
    // The clock starts with the host, so Ticks counts milliseconds from the start of the run.
    MainSlideHost(TMainForm& form, SlideshowFlow& flow) : f_(form), flow_(flow), s_(form.State) { clock_.start(); }

    void BeginRun() override
    {
        inhibitor_.Inhibit(QStringLiteral("スライドショー"));
        // In full screen the pointer is parked at the screen's bottom-right corner and blanked; in
        // a window it shows the forbidden cursor.
        if (s_.FullScreenActive) {
            MovePointer(ScreenRect().bottomRight());
            QApplication::setOverrideCursor(Qt::BlankCursor);
        } else {
            QApplication::setOverrideCursor(Qt::ForbiddenCursor);
        }
        // Slides are drawn into this buffer, sized to the view and black before the first one.
        s_.SlideBuffer.SetSize(s_.ViewWidth, s_.ViewHeight);
        s_.SlideBuffer.Fill(0, 0, 0);
        if (!s_.FullScreenActive) {
            f_.setWindowTitle(QStringLiteral("Kuvolia（スライドショーMode）"));
            f_.Henshu().SetJoutai(QStringLiteral("【スライドショー】"));
        }
        // Input is taken over last, once the window is set up for the run.
        input_ = std::make_unique<SlideInput>(f_, flow_);
    }

    void EndRun(bool stoppedInWait) override
    {
        // The filter goes first, so events handled further down reach the window normally. The one
        // override cursor set in BeginRun is popped once.
        input_.reset();
        QApplication::restoreOverrideCursor();
        if (s_.FullScreenActive) {
            const QSize view = s_.LogicalViewSize();
            // The pointer is centred on the view only when the run did not stop during a wait.
            if (!stoppedInWait) MovePointer(ScreenRect().topLeft() + QPoint(view.width() / 2, view.height() / 2));
            f_.Viewer().ActiveView().SetPointerHidden(false);
        }
        s_.SlideBuffer.Clear();
        inhibitor_.UnInhibit();
        QApplication::processEvents();
    }

    void BlankFirstSlide() override
    {
        TPhotoView& view = f_.Viewer().ActiveView();
        view.HideComments();
        f_.Viewer().ClearHistogramNow();
        view.FillBlack();
        view.repaint();
        if (s_.FullScreenActive) return;
        RenderResult labels;
        // Window mode only: the magnification label shows a blank percent until a slide has been
        // drawn.
        labels.RitsuLbl = QStringLiteral("   %");
        f_.Henshu().ShowRenderLabels(labels);
    }

    void OpenPhoto(int index) override { f_.OpenPhoto(index); }
    bool SlidePending() override { return f_.Viewer().SlidePending(); }
    QString GiveUpSlide() override { return f_.Viewer().GiveUpSlide(); }
    void DrawStrip(int direction) override { f_.Strip().DrawStrip(direction, true); }
    void NextFolder() override { FolderStep(true); }
    void PreviousFolder() override { FolderStep(false); }

    // The frame callback returns SlideTransitionRunning, so clearing that flag ends Play early.
    // The result is false when the flag was cleared during the play or the label redraw; otherwise
    // the flag is reset and the result is true.
    bool ShowTransition() override
    {
        s_.SlideTransitionRunning = true;
        TPhotoView& view = f_.Viewer().ActiveView();
        view.HideComments();
        Transitions::Play(TransitionOf(s_), s_.SlideBuffer, view.Picture(), s_.EffectFrame, s_.OldSnapshot,
                          StarSandRandom(), [&] {
                              view.repaint();
                              // Events are handled between frames, so SlideInput can act during a
                              // transition.
                              ProcessEvents();
                              return s_.SlideTransitionRunning;
                          });
        // The histogram is drawn only in quality mode 0 with the automatic histogram on and
        // outside a panorama; otherwise it is cleared.
        if (s_.QualityMode == 0 && s_.HistogramAuto == 1 && s_.PanoramaMode == 0) f_.Viewer().DrawHistogramNow();
        else f_.Viewer().ClearHistogramNow();
        f_.Comments().RedrawAll();
        ShowSlideLabels();
        view.repaint();
        f_.repaint();
        ProcessEvents();
        if (!s_.SlideTransitionRunning) return false;
        s_.SlideTransitionRunning = false;
        return true;
    }

    void KeepAwake() override {}  // the inhibit of BeginRun holds for the whole run
    void ProcessEvents() override
    {
        QApplication::processEvents(QEventLoop::AllEvents);
        // The wait polls; a short sleep keeps it from taking a whole core.
        if (s_.SlideshowWaiting) QThread::msleep(5);
    }
    // The count is held in 32 bits, so it wraps after about 49.7 days (2^32 ms).
    uint32_t Ticks() override { return uint32_t(clock_.elapsed()); }

private:
    QRect ScreenRect() const { return f_.screen()->geometry(); }

    void FolderStep(bool next)
    {
        // The tree steps refuse while commands are off; the run takes them itself.
        s_.CommandsEnabled = true;
        FolderNavigator& navigator = f_.Folders().Navigator();
        if (next) navigator.NextFolder(f_.Folders().SelectedTreeNode());
        else navigator.PreviousFolder(f_.Folders().SelectedTreeNode());
        // Set back to off, the state commands keep for the rest of a run.
        s_.CommandsEnabled = false;
    }

    // The labels of the photo now on screen.
    void ShowSlideLabels()
    {
        f_.Exif().Empty();
        if (s_.PanoramaMode != 0) {
            f_.Exif().ShowFileName(QStringLiteral("【パノラマモード】"));
            f_.Exif().SetSizeText(QString());
            return;
        }
        const int i = s_.CurrentPhoto;
        // PhotoList is indexed from 1. An index outside 1..PhotoCount, such as 0 for an empty
        // list, leaves the panel empty.
        if (i < 1 || i > s_.PhotoCount) return;
        const PhotoEntry& entry = s_.PhotoList[size_t(i)];
        f_.Exif().ShowFileName(entry.Name);
        // For an unreadable photo, an error text takes the place of the size and info.
        if (entry.UnreadableMark) {
            f_.Exif().SetSizeText(QStringLiteral("読み込みエラー"));
            return;
        }
        f_.Exif().ShowInfo(f_.DisplayedInfo);  // read when the slide was opened
        f_.Exif().SetSizeText(QString::number(s_.ImageWidth) + "x" + QString::number(s_.ImageHeight));
        RenderResult labels;
        labels.RitsuLbl = MagnificationText(s_.ZoomPercent);
        labels.HenshuHint = QStringLiteral("現在の表示倍率…「") + QString::number(s_.ZoomPercent) +
                            QStringLiteral("%」。キーボードの『Ｖ』『Ｂ』『Ｎ』キーで、縮小・拡大・解除ができます。");
        // Zoom buttons show as normal unless the slide is zoomed; when it is zoomed, all of them
        // are enabled.
        labels.ZoomButtonsNormal = !s_.ZoomActive;
        f_.Henshu().ShowRenderLabels(labels);
        if (s_.ZoomActive) f_.Henshu().EnableAllZoomButtons();
    }

    TMainForm& f_;
    SlideshowFlow& flow_;
    ViewerState& s_;
    QElapsedTimer clock_;
    ScreenSaverInhibitor inhibitor_;
    std::unique_ptr<SlideInput> input_;
};

}  // namespace

// Parented to the window, so Qt deletes it with the window.
SlideshowFlow::SlideshowFlow(TMainForm& form) : QObject(&form), f_(form)
{
    f_.On(CommandId::MSlideMenu, [this](const Invocation&) { Command(); });
}

void SlideshowFlow::Command()
{
    ViewerState& s = f_.State;
    // Ignored while a run is going. In full screen the dialog is parented to the active window, so
    // it opens over that view.
    if (s.SlideshowRunning) return;
    TSlideForm dialog(s, s.FullScreenActive ? QApplication::activeWindow() : &f_);
    const int result = dialog.exec();
    f_.repaint();
    // Any other result is a cancel: nothing is synced, saved or run.
    if (result != TSlideForm::StartResult && result != TSlideForm::FullStartResult) return;
    // The settings the dialog took over.
    f_.SyncMenuChecks();
    f_.Viewer().RefreshModeLabels();
    f_.SaveSettings();
    if (dialog.Choices().StartFromFirst) {
        // Starting from the first means the last entry when the strip runs backwards (-1), else
        // entry 1; min keeps 0 for an empty list (PhotoCount 0 gives 0, 12 gives 1).
        s.CurrentPhoto = s.StripDirection == -1 ? s.PhotoCount : std::min(1, s.PhotoCount);
        Strip::StorePosition(s);
        f_.Strip().DrawStrip(s.StripDirection, true);
    }
    // A full-screen start from the window goes to the full-screen view's Open(true) and does not
    // run here.
    if (result == TSlideForm::FullStartResult && !s.FullScreenActive) return f_.FullScreen().Open(true);
    RunHere();
}

void SlideshowFlow::RunHere()
{
    ViewerState& s = f_.State;
    // The host lives on the stack, and RunSlideshow returns only when the run has ended.
    MainSlideHost host(f_, *this);
    Slideshow::RunSlideshow(s, host);
    // In full screen the window's panels are left as the run left them.
    if (s.FullScreenActive) return;
    f_.Folders().CheckFolderRadio(s.PhotoFolderNo);
    if (s.PhotoFolderNo > 0) f_.Folders().Navigator().ShowPhotoFolderTree(s.PhotoFolderNo);
    f_.Henshu().SetWideChecked(s.WideMode);
    s.CommandsEnabled = true;
    f_.setWindowTitle(QStringLiteral("Kuvolia"));
    // The state label is picked in priority order: no photo, then zoom, then panorama, then the
    // whole photo.
    f_.Henshu().SetJoutai(!s.PhotoDisplayed()     ? QStringLiteral("【写真未表示】")
                          : s.ZoomActive          ? QStringLiteral("【ズームモード】")
                          : s.PanoramaMode != 0   ? QStringLiteral("【パノラマモード】")
                                                  : QStringLiteral("【全体を表示中】"));
}

void SlideshowFlow::Stop()
{
    ViewerState& s = f_.State;
    // Only a request: the run ends at its own next check.
    Slideshow::RequestStop(s);
    if (s.FullScreenActive) {
        // Replaces the top override cursor, so EndRun's single restore still pops it. The pointer
        // is centred on the view, as EndRun does.
        QApplication::changeOverrideCursor(Qt::WaitCursor);
        const QSize view = s.LogicalViewSize();
        MovePointer(f_.screen()->geometry().topLeft() + QPoint(view.width() / 2, view.height() / 2));
        return;
    }
    // The window shows a stopping state until RunHere sets the final labels.
    f_.setWindowTitle(QStringLiteral("Kuvolia（スライドショー停止中）"));
    f_.Henshu().SetJoutai(QStringLiteral("【スライド停止中】"));
    f_.repaint();
}
