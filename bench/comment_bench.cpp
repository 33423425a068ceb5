// Drawing a 127-character vertical comment against rendering the 800 x 600
// view it lies over (medians of one run). Target: comment <= 0.1 view.
//
//   comment_bench [rounds]   (default 15)

#include "BenchSupport.h"
#include "app/ViewerState.h"
#include "display/Render.h"
#include "display/forms/CommentOverlay.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    ViewerState state;
    DisplayState display;
    state.DisplayedPhoto = "photo.jpg";
    state.SourceImage = SyntheticPhoto(3000, 2000, 5);
    Dib view(800, 600);
    // 127 full-width characters with punctuation and turned marks among them.
    QString comment;
    const QString pattern = QStringLiteral("海辺の夕焼け、「ー」。");
    while (comment.size() < 127) comment += pattern;
    comment.truncate(127);
    CommentPane pane;
    pane.Position = 3;
    // A column taller than the comment, so every character is drawn.
    pane.Height = 127 * CommentPixelSize(800) + 8;

    // A sum over the picture, to see that a faster drawing draws the same.
    const CommentImage drawn = DrawCommentImage(comment, pane);
    uint64_t sum = 0;
    for (int y = 0; y < drawn.Picture.Height(); ++y)
        for (int x = 0; x < drawn.Picture.Width() * 3; ++x) sum = sum * 31 + drawn.Picture.Row(y)[x];
    std::printf("comment picture %d x %d, checksum %016llx\n", drawn.Picture.Width(), drawn.Picture.Height(),
                (unsigned long long)sum);
    RenderView(state, display, view);
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        a.push_back(TimeMs([&] { RenderView(state, display, view); }));
        b.push_back(TimeMs([&] { DrawCommentImage(comment, pane); }));
    }
    std::printf("medians of %d rounds: view render %.2f ms, vertical comment (127 chars) %.2f ms, ratio %.3f (target <= 0.1)\n",
                rounds, Median(a), Median(b), Median(b) / Median(a));
    // The same comment in an 800 x 600 view (cut at the pane).
    pane.Height = 600;
    std::vector<double> c;
    for (int i = 0; i < rounds; ++i) c.push_back(TimeMs([&] { DrawCommentImage(comment, pane); }));
    std::printf("  cut at a 600-pixel pane: %.2f ms, ratio %.3f\n", Median(c), Median(c) / Median(a));
    return 0;
}
