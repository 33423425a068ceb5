// Slideshow transitions at 1920 x 1080 against the memory floor, in one run
// (medians):
//   (a) one plain pass reading two 24-bit pictures and writing a third
//   (b) one fade step "out and in" (the heaviest): the frame computed and
//       copied onto the target
//   (b') one fade-out step (the old picture darkened, copied onto the target)
//   (c) one page-turn step at speed 5 (a 12-pixel strip)
//   (d) star sand: the shuffle and all the copies
//   (e) a plain Fisher-Yates shuffle of N integers plus N scattered pixel copies
// Targets: b, b' and c <= 3 a; d <= 2 e.
//
//   transition_bench [rounds]   (default 9)

#include "BenchSupport.h"
#include "slideshow/Transitions.h"

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>

using namespace Transitions;

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    constexpr int W = 1920, H = 1080;
    const Dib older = SyntheticPhoto(W, H, 1), newer = SyntheticPhoto(W, H, 2);
    Dib frame(W, H), target = older, snapshot;
    std::mt19937 random(1);
    std::vector<double> plain, fade, fadeOut, page, sand, floorShuffle;
    volatile int sink = 0;
    for (int r = 0; r < rounds; ++r) {
        plain.push_back(TimeMs([&] {
            for (int y = 0; y < H; ++y) {
                const uint8_t *a = older.Row(y), *b = newer.Row(y);
                uint8_t* out = frame.Row(y);
                for (int i = 0; i < 3 * W; ++i) out[i] = uint8_t((a[i] + b[i]) >> 1);
            }
        }));
        sink = sink + frame.Row(H / 2)[W];
        fade.push_back(TimeMs([&] {
            FadeFrame(newer, 64, &older, 96, frame);
            target.CopyRect(frame, 0, 0, W, H, 0, 0);
        }));
        sink = sink + target.Row(H / 2)[W];
        fadeOut.push_back(TimeMs([&] {
            FadeFrame(older, 96, nullptr, 0, frame);
            target.CopyRect(frame, 0, 0, W, H, 0, 0);
        }));
        sink = sink + target.Row(H / 2)[W];
        page.push_back(TimeMs([&] { target.CopyRect(newer, 600, 0, 12, H, 600, 0); }));
        sand.push_back(TimeMs([&] {
            Settings s;
            s.effect = Effect::StarSand;
            s.starSandSpeed = 4;
            Dib work, snap;
            Play(s, newer, target, work, snap, random, [] { return true; });
        }));
        floorShuffle.push_back(TimeMs([&] {
            std::vector<uint32_t> order(size_t(W) * H);
            std::iota(order.begin(), order.end(), 0u);
            std::shuffle(order.begin(), order.end(), random);
            for (uint32_t p : order)
                std::memcpy(target.Row(int(p / W)) + 3 * (p % W), newer.Row(int(p / W)) + 3 * (p % W), 3);
        }));
    }
    const double a = Median(plain), b = Median(fade), b2 = Median(fadeOut), c = Median(page), d = Median(sand),
                 e = Median(floorShuffle);
    std::printf("1920x1080, %d rounds, medians\n", rounds);
    std::printf("(a) plain 2-read 1-write pass   %8.2f ms\n", a);
    std::printf("(b) fade step (out and in)      %8.2f ms  b/a = %.2f (target <= 3)\n", b, b / a);
    std::printf("(b') fade-out step              %8.2f ms  b'/a = %.2f (target <= 3)\n", b2, b2 / a);
    std::printf("(c) page-turn step, 12 px strip %8.3f ms  c/a = %.3f (target <= 3)\n", c, c / a);
    std::printf("(d) star sand, shuffle + copies %8.2f ms\n", d);
    std::printf("(e) plain shuffle + copies      %8.2f ms  d/e = %.2f (target <= 2)\n", e, d / e);
    return sink == -1;
}
