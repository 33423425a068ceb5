// The main window driven through its event loop as a user drives it; run it
// on a display (xvfb-run -a). Each figure against a baseline of the same run:
//  (a) stepping with X through 20 photos, one key a second: from the key
//      event entering the event loop to the end of the view's paint showing
//      the new photo, with the photo decoded ahead and without it, against a
//      plain libjpeg full decode of each photo, timed between the steps;
//  (b) holding the right key over the strip of a 2,000-photo folder (a key
//      event every 33 ms, as the keyboard repeats it) while the workers make
//      its thumbnails: the longest gap between the ticks of a 5 ms timer on
//      the window's thread;
//  (c) the peak memory of the process after (a) with the photo ahead,
//      against one decoded photo;
//  (d) a first visit: the strip's eight cells filled by the workers, against
//      made one after another on the spot;
//  (e) a photo not decoded ahead opened (a far cell): from the request to the
//      end of the paint showing it, against the plain decode of (a), and the
//      longest gap between the ticks of a 5 ms timer meanwhile (the decode
//      runs on a worker, so the window's thread should not wait on it);
//  (f) holding X (a key event every 33 ms) over the 24 MP photos of the
//      2,000-photo folder: the longest gap between 5 ms ticks, and from the
//      release to the end of the paint showing the photo the list points at,
//      against the plain decode;
//  (g) libjpeg's DCT-scaled decodes (1/2, 1/4, 1/8) of the photo against its
//      full decode: what a first picture from a scaled decode would cost.
// The folders hold `distinct` different photos under many names (hard
// links); they are deleted afterwards.
//
//   window_bench [width height hold-seconds distinct]   (default 6000 4000 10 4)

#include "BenchSupport.h"
#include "StepTrace.h"
#include "app/Settings.h"
#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"
#include "display/PhotoPrefetch.h"
#include "display/forms/PhotoView.h"
#include "folders/PhotoList.h"
#include "thumbnails/ThumbnailFeed.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <map>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace {

QString nameOf(int i) { return QString("IMG_%1.JPG").arg(i, 4, 10, QChar('0')); }

// A folder of `count` names for `distinct` photos.
bool MakeFolder(const QString& folder, int count, int distinct, const QString& originals)
{
    QDir().mkpath(folder);
    for (int i = 1; i <= count; ++i) {
        const QString original = originals + "/" + nameOf((i - 1) % distinct + 1);
        if (::link(QFile::encodeName(original).constData(),
                   QFile::encodeName(folder + "/" + nameOf(i)).constData()) != 0)
            return false;
    }
    return true;
}

// Runs the event loop for `ms`, sleeping while there is nothing to do.
void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    for (int waited = 0; !done(); waited += 10) {
        if (waited > timeoutMs) return false;
        RunFor(10);
    }
    return true;
}

void PostKey(QWidget* window, int key, bool autoRepeat)
{
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(),
                                                      autoRepeat));
}

long PeakKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Times the end of each paint of the view that shows a photo not painted
// before: the paint is run from here, so the clock stops after it.
class PaintClock : public QObject {
public:
    PaintClock(QWidget* view, const ViewerState& state) : view_(view), state_(state)
    {
        view_->installEventFilter(this);
    }
    ~PaintClock() override { view_->removeEventFilter(this); }
    void Expect(int index)
    {
        expected_ = index;
        paintedAt_ = -1;
        timer_.start();
    }
    double PaintedAfterMs() const { return paintedAt_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != view_ || event->type() != QEvent::Paint) return false;
        static_cast<QObject*>(view_)->event(event);
        if (paintedAt_ < 0 && state_.DisplayedIndex == expected_) paintedAt_ = timer_.nsecsElapsed() / 1e6;
        return true;
    }

private:
    QWidget* view_;
    const ViewerState& state_;
    int expected_ = 0;
    double paintedAt_ = -1;
    QElapsedTimer timer_;
};

struct Window {
    QTemporaryDir program, runtime;
    std::unique_ptr<TMainForm> form;

    bool Start()
    {
        qputenv("KUVOLIA_PROGRAM_FOLDER", program.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        SettingsFile::Save(program.filePath("Kuvolia-ini.dat"), Settings{});
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        form->show();
        return RunUntil([&] { return form->State.StartupDone; }, 20000);
    }
    void List(const QString& folder)
    {
        ViewerState& s = form->State;
        s.PhotoFolderNo = 0;  // nothing cached: every thumbnail is decoded
        s.CurrentFolder = folder;
        s.StripDirection = 1;
        BuildPhotoList(s);
        s.CurrentPhoto = 1;
        form->Strip().DrawStrip(1, false);
    }
};

// Per step, the time of each kind of event the window's thread handled
// (summed over the step, whatever the nesting), and one step's whole trace.
struct StepBreakdown {
    std::map<std::string, std::vector<double>> Times;
    std::vector<StepTrace::Span> Sample;

    void Add(const StepTrace& trace, int step)
    {
        std::map<std::string, double> sums;
        for (const StepTrace::Span& s : trace.Spans()) sums[s.What] += s.End - s.Start;
        for (auto& [what, ms] : Times) ms.push_back(sums.count(what) ? sums[what] : 0.0);
        for (const auto& [what, ms] : sums)
            if (!Times.count(what)) Times[what] = std::vector<double>(size_t(step), 0.0), Times[what].push_back(ms);
        if (step == 9) Sample = trace.Spans();
    }
    void Print() const
    {
        std::printf("    where a step ahead goes on the window's thread (median ms per step, nested times inside"
                    " their parents'):\n");
        for (const auto& [what, ms] : Times) std::printf("      %-44s %6.2f\n", what.c_str(), Median(ms));
        std::printf("    the tenth step, from the key's posting (ms):\n");
        for (const StepTrace::Span& s : Sample)
            std::printf("      %*s%-*s %7.2f .. %7.2f\n", 2 * s.Depth, "", 44 - 2 * s.Depth, s.What.c_str(), s.Start,
                        s.End);
    }
};

// Key-to-paint times of `steps` X presses from photo 1, a second apart.
// With `plain`, each wait starts with a plain libjpeg decode of the photo
// the key will open, timed into it: the baseline under the same load.
// With `breakdown`, the events of each step until 30 ms after its paint.
std::vector<double> StepTimes(Window& w, int steps, std::vector<double>* plain = nullptr,
                              StepBreakdown* breakdown = nullptr)
{
    StepTrace trace;
    std::vector<unsigned char> pixels;
    TMainForm& form = *w.form;
    form.State.CurrentPhoto = 1;
    form.Strip().DrawStrip(1, false);
    form.OpenPhoto(1);
    PaintClock clock(&form.View(), form.State);
    std::vector<double> times;
    for (int k = 1; k <= steps; ++k) {
        double decoding = 0;
        if (plain) {
            const QString next = form.State.CurrentFolder + "/" + form.State.PhotoList[k + 1].Name;
            decoding = TimeMs([&] { PlainLibjpegDecode(QFile::encodeName(next).constData(), pixels); });
            plain->push_back(decoding);
        }
        RunFor(std::max(100, 1000 - int(decoding)));
        clock.Expect(k + 1);
        if (breakdown) trace.Begin();
        PostKey(&form, Qt::Key_X, false);
        if (!RunUntil([&] { return clock.PaintedAfterMs() >= 0; }, 20000)) {
            std::fprintf(stderr, "photo %d was not painted\n", k + 1);
            return {};
        }
        times.push_back(clock.PaintedAfterMs());
        if (breakdown) {
            RunFor(30);
            trace.End();
            breakdown->Add(trace, k - 1);
        }
    }
    return times;
}

// The longest time the window's thread went without serving a 5 ms timer,
// from construction on.
class GapWatch {
public:
    GapWatch()
    {
        clock_.start();
        tick_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const double now = clock_.nsecsElapsed() / 1e6;
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        tick_.start(5);
    }
    // Stops the ticks; the gap since the last one counts too.
    double Stop()
    {
        tick_.stop();
        return std::max(longest_, clock_.nsecsElapsed() / 1e6 - last_);
    }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    double last_ = 0, longest_ = 0;
};

// Opens entry `index` (not decoded ahead) as a cell click does: the time to
// the end of its paint and the longest gap between 5 ms ticks until then.
double FarOpenMs(Window& w, int index, double& longestGap)
{
    TMainForm& form = *w.form;
    PaintClock paint(&form.View(), form.State);
    GapWatch gaps;
    form.State.CurrentPhoto = index;
    paint.Expect(index);
    form.OpenPhoto(index);
    const bool painted = RunUntil([&] { return paint.PaintedAfterMs() >= 0; }, 20000);
    longestGap = gaps.Stop();
    return painted ? paint.PaintedAfterMs() : -1;
}

// Holds X for `seconds`: the longest gap between 5 ms ticks until the photo
// the list points at is painted after the release, how far the list moved,
// and the time from the release to that paint.
double LongestGapHoldingNext(Window& w, int seconds, int& moved, double& settledMs)
{
    TMainForm& form = *w.form;
    const ViewerState& s = form.State;
    const int start = s.CurrentPhoto;
    GapWatch gaps;
    QTimer repeat;
    repeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&repeat, &QTimer::timeout, [&] { PostKey(&form, Qt::Key_X, true); });
    repeat.start(33);
    RunFor(seconds * 1000);
    repeat.stop();
    QCoreApplication::processEvents();  // the keys already posted
    moved = s.CurrentPhoto - start;
    settledMs = 0;
    if (s.DisplayedIndex != s.CurrentPhoto || form.Viewer().OpenPending()) {
        PaintClock paint(&form.View(), s);
        paint.Expect(s.CurrentPhoto);
        if (!RunUntil([&] { return paint.PaintedAfterMs() >= 0; }, 20000)) settledMs = -1;
        else settledMs = paint.PaintedAfterMs();
    }
    return gaps.Stop();
}

// Median times of libjpeg's decodes of the file at 1/1, 1/2, 1/4 and 1/8.
std::array<double, 4> ScaledDecodeMs(const QString& path, int rounds)
{
    std::array<std::vector<double>, 4> times;
    std::array<Dib, 4> out;  // each scale its own picture, reused as the plain decode's buffer is
    for (int r = 0; r < rounds; ++r)
        for (int i = 0; i < 4; ++i) times[i].push_back(TimeMs([&] { JpegCodec::Decode(path, out[i], 1 << i); }));
    return {Median(times[0]), Median(times[1]), Median(times[2]), Median(times[3])};
}

// The longest gap between ticks of a 5 ms timer while the right key is held
// for `seconds`, and how far the strip moved.
double LongestGapHoldingRight(Window& w, int seconds, int& moved)
{
    TMainForm& form = *w.form;
    const int start = form.State.CurrentPhoto;
    GapWatch gaps;
    QTimer repeat;
    repeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&repeat, &QTimer::timeout, [&] { PostKey(&form, Qt::Key_Right, true); });
    repeat.start(33);
    RunFor(seconds * 1000);
    repeat.stop();
    moved = form.State.CurrentPhoto - start;
    return gaps.Stop();
}

// The strip's eight cells over a folder seen for the first time: from the
// draw until every cell holds its thumbnail, made by the workers (each cell
// painted as its thumbnail comes) or one after another on the spot.
double StripFilledMs(Window& w, const QString& folder, bool background)
{
    ThumbnailFeed& feed = w.form->Strip().Feed();
    feed.SetBackground(background);
    ViewerState& s = w.form->State;
    s.PhotoFolderNo = 0;  // nothing cached
    s.CurrentFolder = folder;
    s.StripDirection = 1;
    BuildPhotoList(s);
    s.CurrentPhoto = 4;  // cells 1..8 show photos 1..8
    auto filled = [&] {
        for (int i = 1; i <= 8; ++i)
            if (!s.PhotoList[i].ThumbLoaded) return false;
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    w.form->Strip().DrawStrip(1, false);
    while (!filled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (background) RunUntil([&] { return feed.Pool()->Idle(); }, 120000);  // the pages ahead too
    feed.SetBackground(true);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto [width, height, seconds] = ReadPhotoArgs(argc, argv, 6000, 4000, 10, 0);
    const int distinct = argc > 4 ? std::atoi(argv[4]) : 4;
    QTemporaryDir work;
    const QString originals = work.filePath("originals");
    QDir().mkpath(originals);
    for (int i = 1; i <= distinct; ++i)
        if (!JpegCodec::EncodeToFile(originals + "/" + nameOf(i), SyntheticPhoto(width, height, uint32_t(i)), 90))
            return 1;
    const QString twenty = work.filePath("twenty"), twoThousand = work.filePath("two-thousand");
    if (!MakeFolder(twenty, 20, distinct, originals) || !MakeFolder(twoThousand, 2000, distinct, originals))
        return 1;

    const std::array<double, 4> scaled = ScaledDecodeMs(originals + "/" + nameOf(1), 5);
    Window w;
    if (!w.Start()) return 1;
    std::printf("photos of %dx%d (%d distinct), window %dx%d, view %dx%d at %.2f screen dots a pixel"
                " (QT_SCALE_FACTOR=2 for a scaled screen)\n",
                width, height, distinct, w.form->width(), w.form->height(), w.form->View().width(),
                w.form->View().height(), w.form->View().devicePixelRatioF());

    // (a) and (c)
    w.List(twenty);
    const int drawnBefore = w.form->Viewer().DrawnAheadShown();
    StepBreakdown breakdown;
    const std::vector<double> ahead = StepTimes(w, 19, nullptr, &breakdown);
    const int drawnAhead = w.form->Viewer().DrawnAheadShown() - drawnBefore;
    const long peak = PeakKb();
    PhotoPrefetch* prefetch = ActivePrefetch();
    SetActivePrefetch(nullptr);
    std::vector<double> plain;
    const std::vector<double> onOpening = StepTimes(w, 19, &plain);
    SetActivePrefetch(prefetch);
    if (ahead.empty() || onOpening.empty()) return 1;
    std::printf("(a) key to photo painted, 19 steps 1 s apart: decoded ahead median %.1f ms (max %.1f),"
                " decoded on opening median %.1f ms; plain libjpeg decode (between the steps) %.1f ms;"
                " ahead / plain = %.2f (target <= 0.10)\n",
                Median(ahead), *std::max_element(ahead.begin(), ahead.end()), Median(onOpening), Median(plain),
                Median(ahead) / Median(plain));
    std::printf("    %d of the 20 photos opened shown as drawn off the window's thread; steps ahead (ms):", drawnAhead);
    for (double t : ahead) std::printf(" %.1f", t);
    std::printf("\n");
    breakdown.Print();
    // (e), with nothing decoded ahead: each photo opened three photos on.
    SetActivePrefetch(nullptr);
    std::vector<double> far, gaps;
    for (int index : {5, 9, 13, 17}) {
        RunFor(500);
        double gap = 0;
        far.push_back(FarOpenMs(w, index, gap));
        gaps.push_back(gap);
    }
    SetActivePrefetch(prefetch);
    std::printf("(e) a photo not decoded ahead opened: painted after median %.1f ms = %.2f x the plain decode"
                " (target <= 1.15); longest gap between 5 ms ticks meanwhile %.1f ms (target <= 50)\n",
                Median(far), Median(far) / Median(plain), *std::max_element(gaps.begin(), gaps.end()));

    const long decodedKb = long(width) * height * 3 / 1024;
    std::printf("(c) peak memory after stepping ahead: %ld kB = %.2f x one decoded photo"
                " (ceiling 4 x + 100 MB = %.2f x)\n",
                peak, double(peak) / decodedKb, (4.0 * decodedKb + 102400) / decodedKb);

    // (d)
    std::vector<double> pooled, onTheSpot;
    for (int r = 0; r < 3; ++r) {
        onTheSpot.push_back(StripFilledMs(w, twenty, false));
        pooled.push_back(StripFilledMs(w, twenty, true));
        std::printf("    strip round %d: workers %.0f ms, on the spot %.0f ms, ratio %.2f\n", r + 1, pooled.back(),
                    onTheSpot.back(), pooled.back() / onTheSpot.back());
    }
    std::printf("(d) first visit, the strip's 8 cells filled: workers %.0f ms / on the spot %.0f ms = %.2f"
                " (median; target <= 0.6)\n",
                Median(pooled), Median(onTheSpot), Median(pooled) / Median(onTheSpot));

    // (f)
    w.List(twoThousand);
    w.form->OpenPhoto(1);
    RunFor(2000);
    int stepped = 0;
    double settled = 0;
    const double holdGap = LongestGapHoldingNext(w, seconds, stepped, settled);
    std::printf("(f) X held %d s over 24 MP photos: %d steps; longest gap between 5 ms ticks %.1f ms (target <= 50);"
                " the photo the list points at painted %.1f ms after the release = %.2f x the plain decode"
                " (target <= 1)\n",
                seconds, stepped, holdGap, settled, settled / Median(plain));

    // (g), measured before the window started its workers
    std::printf("(g) DCT-scaled decodes against the full one (%.1f ms): 1/2 %.2f x, 1/4 %.2f x, 1/8 %.2f x\n",
                scaled[0], scaled[1] / scaled[0], scaled[2] / scaled[0], scaled[3] / scaled[0]);

    // (b)
    w.List(twoThousand);
    RunFor(200);
    int moved = 0;
    const int madeBefore = w.form->Strip().Feed().Pool()->MadeCount();
    const double gap = LongestGapHoldingRight(w, seconds, moved);
    std::printf("(b) right key held %d s over 2000 photos: strip moved %d photos, %d thumbnails made;"
                " longest gap between 5 ms ticks %.1f ms (target <= 50)\n",
                seconds, moved, w.form->Strip().Feed().Pool()->MadeCount() - madeBefore, gap);
    return 0;
}
