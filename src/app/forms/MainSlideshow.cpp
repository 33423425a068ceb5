// The slideshow in the main window (and in the full-screen view): the
// settings dialog, the run's host, the input that stops or steps a run,
// and the stop request.
#include "app/forms/CommentFlow.h"
#include "app/forms/Main.h"
#include "display/PhotoInfo.h"
#include "display/forms/ExifPanel.h"
#include "display/forms/HenshuPanel.h"
#include "display/forms/PhotoView.h"
#include "folders/forms/FolderPanel.h"
#include "kvo/KvoNames.h"
#include "platform/forms/InputDiscard.h"
#include "platform/forms/ScreenSaver.h"
#include "slideshow/SlideshowRun.h"
#include "slideshow/Transitions.h"
#include "slideshow/forms/Slide.h"
#include "thumbnails/Strip.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <random>

namespace {

// Input while a run waits or draws: a next key skips the wait, anything
// else stops; a press anywhere stops; the wheel is dropped.
class SlideInput : public QObject {
public:
    // The filter is installed on the application, so it sees input for every window, including the
    // full-screen view, for as long as this object lives; the destructor removes it, so the run's
    // input handling ends when the host resets its pointer.
    explicit SlideInput(TMainForm& form) : form_(form) { qApp->installEventFilter(this); }
    ~SlideInput() override { qApp->removeEventFilter(this); }

    // Returning true swallows the event. Key presses go to Key, and releases, shortcut overrides,
    // wheel turns, button releases and double clicks are swallowed so nothing reaches the widgets
    // during a run. A button press stops the run only when TakesInput allows it, but is swallowed
    // either way. Deactivation also stops the run, yet is passed on so Qt still completes it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: Key(static_cast<QKeyEvent*>(event)->key()); return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return true;
        case QEvent::MouseButtonPress:
            if (Slideshow::TakesInput(form_.State)) form_.StopSlideshow();
            return true;
        case QEvent::ApplicationDeactivate:
            if (Slideshow::TakesInput(form_.State)) form_.StopSlideshow();
            return false;
        default: return false;
        }
    }

private:
    void Key(int key)
    {
        ViewerState& s = form_.State;
        // Outside the phases where TakesInput holds, the key is still swallowed by eventFilter but
        // does nothing.
        if (!Slideshow::TakesInput(s)) return;
        // Which key counts as forward depends on the strip direction, so the forward key follows
        // the sort order.
        const bool next = IsForwardKey(key, s.StripDirection);
        // Any other key stops the run; a forward key is ignored while a transition is running and
        // otherwise asks the wait to end early.
        if (!next) form_.StopSlideshow();
        else if (!s.SlideTransitionRunning) Slideshow::RequestSkip(s);
        // Dropping already queued input after each handled key keeps one press from acting more
        // than once.
        DiscardPendingInput();
    }

    TMainForm& form_;
};

// One generator for the whole process, seeded once from the steady clock on the first call (the
// tick count cut to 32 bits), so successive star-sand transitions continue one random sequence.
std::mt19937& StarSandRandom()
{
    static std::mt19937 random(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

// Each enumerated setting is clamped to 0..3 before the cast, so a stored effect of 7 becomes 3
// and a negative one 0, never a value outside the enum; the speeds pass through as stored.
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

}  // namespace

// What a run needs of the window it shows in.
class MainSlideHost : public SlideshowHost {
public:
    // The clock starts when the host is built; Ticks reports the milliseconds since then, cut to
    // 32 bits.
    explicit MainSlideHost(TMainForm& form) : f_(form), s_(form.State) { clock_.start(); }

    // Setup for a run. It blocks the screen saver and sets the pointer: in full screen it parks it
    // at the screen's bottom-right corner and blanks it, and in the window it shows a forbidden
    // cursor. It then sizes a black slide buffer to the view. The input filter is installed last,
    // so input is captured only once the rest is ready. The override cursor pushed here is the one
    // EndRun restores.
    void BeginRun() override
    {
        inhibitor_.Inhibit(QStringLiteral("スライドショー"));
        if (s_.FullScreenActive) {
            QCursor::setPos(ScreenRect().bottomRight());
            QApplication::setOverrideCursor(Qt::BlankCursor);
        } else {
            QApplication::setOverrideCursor(Qt::ForbiddenCursor);
        }
        s_.SlideBuffer.SetSize(s_.ViewWidth, s_.ViewHeight);
        s_.SlideBuffer.Fill(0, 0, 0);
        // The title and status label change only in the windowed view.
        if (!s_.FullScreenActive) {
            f_.setWindowTitle(QStringLiteral("Kuvolia（スライドショーMode）"));
            f_.HenshuPnl->SetJoutai(QStringLiteral("【スライドショー】"));
        }
        input_ = std::make_unique<SlideInput>(f_);
    }

    // Teardown starts by removing the input filter, so later input reaches the widgets again, then
    // pops the override cursor. In full screen the pointer goes to the view's centre unless
    // stoppedInWait is set, and the view's cursor is reset. The buffer is freed and the screen
    // saver allowed again; the final event pass lets queued repaints run before control returns.
    void EndRun(bool stoppedInWait) override
    {
        input_.reset();
        QApplication::restoreOverrideCursor();
        if (s_.FullScreenActive) {
            if (!stoppedInWait) QCursor::setPos(ScreenRect().topLeft() + QPoint(s_.ViewWidth / 2, s_.ViewHeight / 2));
            f_.ActiveView().ResetCursor();
        }
        s_.SlideBuffer.Clear();
        inhibitor_.UnInhibit();
        QApplication::processEvents();
    }

    // The view is blacked out with comments hidden and the histogram cleared; repaint, not update,
    // draws it at once. In the window the magnification label gets a blank percent placeholder.
    void BlankFirstSlide() override
    {
        TPhotoView& view = f_.ActiveView();
        view.HideComments();
        f_.ClearHistogramNow();
        view.FillBlack();
        view.repaint();
        if (s_.FullScreenActive) return;
        RenderResult labels;
        labels.RitsuLbl = QStringLiteral("   %");
        f_.HenshuPnl->ShowRenderLabels(labels);
    }

    void OpenPhoto(int index) override { f_.OpenPhoto(index); }
    void DrawStrip(int direction) override { f_.ThumbPnl->DrawStrip(direction, true); }
    void NextFolder() override { FolderStep(true); }
    void PreviousFolder() override { FolderStep(false); }

    // The frame callback repaints, runs events and returns SlideTransitionRunning, so anything
    // that clears the flag while events run ends the transition early.
    bool ShowTransition() override
    {
        s_.SlideTransitionRunning = true;
        TPhotoView& view = f_.ActiveView();
        view.HideComments();
        Transitions::Play(TransitionOf(s_), s_.SlideBuffer, view.Picture(), s_.EffectFrame, s_.OldSnapshot,
                          StarSandRandom(), [&] {
                              view.repaint();
                              ProcessEvents();
                              return s_.SlideTransitionRunning;
                          });
        // The histogram is drawn only for quality mode 0 with the automatic histogram on and
        // panorama off; otherwise it is cleared so an old one does not stay beside the new slide.
        if (s_.QualityMode == 0 && s_.HistogramAuto == 1 && s_.PanoramaMode == 0) f_.DrawHistogramNow();
        else f_.ClearHistogramNow();
        f_.Comments().RedrawAll();
        ShowSlideLabels();
        view.repaint();
        f_.repaint();
        ProcessEvents();
        // A flag cleared during the transition or the last event pass reports false to the run;
        // otherwise the flag is cleared here, so Key again treats a forward key as a skip.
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
    uint32_t Ticks() override { return uint32_t(clock_.elapsed()); }

private:
    QRect ScreenRect() const { return f_.screen()->geometry(); }

    void FolderStep(bool next)
    {
        // The tree steps refuse while commands are off; the run takes them itself.
        s_.CommandsEnabled = true;
        FolderNavigator& navigator = f_.FolderPnl->Navigator();
        if (next) navigator.NextFolder(f_.FolderPnl->SelectedTreeNode());
        else navigator.PreviousFolder(f_.FolderPnl->SelectedTreeNode());
        // Commands stay off for the rest of the run; RunSlideshowHere turns them on again when a
        // windowed run ends.
        s_.CommandsEnabled = false;
    }

    // The labels of the photo now on screen.
    void ShowSlideLabels()
    {
        f_.ExifPnl->Empty();
        if (s_.PanoramaMode != 0) {
            f_.ExifPnl->ShowFileName(QStringLiteral("【パノラマモード】"));
            f_.ExifPnl->SetSizeText(QString());
            return;
        }
        const int i = s_.CurrentPhoto;
        // CurrentPhoto is 1-based; outside 1..PhotoCount there is no entry to label, so the panel
        // stays empty.
        if (i < 1 || i > s_.PhotoCount) return;
        const PhotoEntry& entry = s_.PhotoList[size_t(i)];
        f_.ExifPnl->ShowFileName(entry.Name);
        if (entry.UnreadableMark) {
            f_.ExifPnl->SetSizeText(QStringLiteral("読み込みエラー"));
            return;
        }
        QString path = s_.CurrentFolder + '/' + entry.Name;
        // An entry whose name IsKvoName accepts has its path rewritten by KvoToPhotoName before
        // the photo info is read.
        if (IsKvoName(entry.Name)) path = KvoToPhotoName(path);
        f_.ExifPnl->ShowInfo(ReadPhotoInfo(path));
        f_.ExifPnl->SetSizeText(QString::number(s_.ImageWidth) + "x" + QString::number(s_.ImageHeight));
        RenderResult labels;
        labels.RitsuLbl = MagnificationText(s_.ZoomPercent);
        labels.HenshuHint = QStringLiteral("現在の表示倍率…「") + QString::number(s_.ZoomPercent) +
                            QStringLiteral("%」。キーボードの『Ｖ』『Ｂ』『Ｎ』キーで、縮小・拡大・解除ができます。");
        labels.ZoomButtonsNormal = !s_.ZoomActive;
        f_.HenshuPnl->ShowRenderLabels(labels);
        if (s_.ZoomActive) f_.HenshuPnl->EnableAllZoomButtons();
    }

    TMainForm& f_;
    ViewerState& s_;
    QElapsedTimer clock_;
    ScreenSaverInhibitor inhibitor_;
    std::unique_ptr<SlideInput> input_;
};

// The dialog is parented to the active window in full screen so it appears over that view. Only
// the two start results go on; any other closes without a run, though the window repaints either
// way. The taken-over settings reach the menus and labels and are saved before the run begins.
void TMainForm::SlideshowCommand()
{
    if (State.SlideshowRunning) return;
    TSlideForm dialog(State, State.FullScreenActive ? QApplication::activeWindow() : this);
    const int result = dialog.exec();
    repaint();
    if (result != TSlideForm::StartResult && result != TSlideForm::FullStartResult) return;
    // The settings the dialog took over.
    SyncMenuChecks();
    RefreshModeLabels();
    SaveSettings();
    if (dialog.Choices().StartFromFirst) {
        // With a reversed strip (direction -1) the first slide is the last entry, e.g. 20 of 20;
        // otherwise it is 1, or 0 for an empty list through min(1, PhotoCount).
        State.CurrentPhoto = State.StripDirection == -1 ? State.PhotoCount : std::min(1, State.PhotoCount);
        Strip::StorePosition(State);
        ThumbPnl->DrawStrip(State.StripDirection, true);
    }
    // A full-screen start from the window hands over to OpenFullScreen with true instead of
    // running here; when already in full screen the run starts directly.
    if (result == TSlideForm::FullStartResult && !State.FullScreenActive) return OpenFullScreen(true);
    RunSlideshowHere();
}

// The host is a local, so the whole run happens inside RunSlideshow and the host's filter and
// inhibitor go when this returns.
void TMainForm::RunSlideshowHere()
{
    MainSlideHost host(*this);
    Slideshow::RunSlideshow(State, host);
    // The full-screen view leaves the window's panels as they are; the window restores its folder
    // radio, tree, wide check, commands, title and a status text chosen from the current display
    // state.
    if (State.FullScreenActive) return;
    FolderPnl->CheckFolderRadio(State.PhotoFolderNo);
    if (State.PhotoFolderNo > 0) FolderPnl->Navigator().ShowPhotoFolderTree(State.PhotoFolderNo);
    HenshuPnl->SetWideChecked(State.WideMode);
    State.CommandsEnabled = true;
    setWindowTitle(QStringLiteral("Kuvolia"));
    HenshuPnl->SetJoutai(!State.PhotoDisplayed()     ? QStringLiteral("【写真未表示】")
                         : State.ZoomActive          ? QStringLiteral("【ズームモード】")
                         : State.PanoramaMode != 0   ? QStringLiteral("【パノラマモード】")
                                                     : QStringLiteral("【全体を表示中】"));
}

// Only requests the stop. In full screen the override cursor pushed by BeginRun becomes a wait
// cursor and the pointer moves to the view's centre; in the window the title and status show the
// stopped state.
void TMainForm::StopSlideshow()
{
    Slideshow::RequestStop(State);
    if (State.FullScreenActive) {
        QApplication::changeOverrideCursor(Qt::WaitCursor);
        QCursor::setPos(screen()->geometry().topLeft() + QPoint(State.ViewWidth / 2, State.ViewHeight / 2));
        return;
    }
    setWindowTitle(QStringLiteral("Kuvolia（スライドショー停止中）"));
    HenshuPnl->SetJoutai(QStringLiteral("【スライド停止中】"));
    repaint();
}
