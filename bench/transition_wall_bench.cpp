// The wall time of each slideshow effect at each of its five speeds, drawn
// onto a shown window the size of the screen, with a repaint and the event
// processing after every step as a running slideshow does: the table users
// choose a speed from. Needs a display; for the figures of a 1920 x 1080
// screen:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/transition_wall_bench
//
// Every effect and speed runs once per round; the table shows medians.
//   transition_wall_bench [rounds]   (default 3)

#include "BenchSupport.h"
#include "platform/forms/DibView.h"
#include "slideshow/Transitions.h"

#include <QApplication>
#include <QScreen>

#include <cstdlib>
#include <random>
#include <string>

using namespace Transitions;

namespace {

struct Row {
    std::string name;
    Settings settings;
    std::vector<double> ms[5];
};

std::vector<Row> EffectRows()
{
    std::vector<Row> rows;
    Row sand{"star sand", {}, {}};
    sand.settings.effect = Effect::StarSand;
    rows.push_back(sand);
    const char* sides[] = {"page turn from the left", "page turn from the right", "page turn from the top",
                           "page turn from the bottom"};
    for (int d = 0; d < 4; ++d) {
        Row page{sides[d], {}, {}};
        page.settings.effect = Effect::PageTurn;
        page.settings.pageFrom = PageFrom(d);
        rows.push_back(page);
    }
    const char* modes[] = {"fade out and in", "fade out then in", "fade in only", "fade out only"};
    for (int m = 0; m < 4; ++m) {
        Row fade{modes[m], {}, {}};
        fade.settings.effect = Effect::Fade;
        fade.settings.fadeMode = FadeMode(m);
        rows.push_back(fade);
    }
    return rows;
}

Settings AtSpeed(Settings s, int speed)
{
    s.starSandSpeed = s.pageSpeed = s.fadeSpeed = speed;
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::printf("no display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
        return 0;
    }
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QRect screen = QApplication::primaryScreen()->geometry();
    const int W = screen.width(), H = screen.height();
    DibView view;
    view.setGeometry(screen);
    view.showFullScreen();
    const Dib older = SyntheticPhoto(W, H, 1), newer = SyntheticPhoto(W, H, 2);
    view.Picture() = older;
    view.repaint();
    QApplication::processEvents();

    Dib frame(1, 1), snapshot(1, 1);
    std::mt19937 random(1);
    std::vector<Row> rows = EffectRows();
    for (int r = 0; r < rounds; ++r) {
        for (Row& row : rows) {
            for (int speed = 0; speed < 5; ++speed) {
                view.Picture() = older;
                view.repaint();
                QApplication::processEvents();
                row.ms[speed].push_back(TimeMs([&] {
                    Play(AtSpeed(row.settings, speed), newer, view.Picture(), frame, snapshot, random, [&] {
                        view.repaint();
                        QApplication::processEvents();
                        return true;
                    });
                    view.repaint();
                }));
            }
        }
    }
    std::printf("screen %d x %d, wall time of one transition in seconds, median of %d\n", W, H, rounds);
    std::printf("%-26s %8s %8s %8s %8s %8s\n", "effect", "speed 5", "speed 4", "speed 3", "speed 2", "speed 1");
    for (const Row& row : rows) {
        std::printf("%-26s", row.name.c_str());
        // Index 0 is the fastest ("速さ５"), 4 the finest ("速さ１").
        for (int speed = 0; speed < 5; ++speed) std::printf(" %8.2f", Median(row.ms[speed]) / 1000.0);
        std::printf("\n");
    }
    return 0;
}
