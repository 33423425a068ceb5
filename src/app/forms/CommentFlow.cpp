/*
 * Draws, hides and moves the comment images that lie over the photo view. The commands registered
 * in the constructor call SetDisplay, SetPosition or StepPosition, which store the choice in the
 * shared ViewerState, save settings and then call RedrawAll. RedrawAll feeds each pane's comment
 * through the shared State.PhotoComment fields into Draw, which sizes one pane and hands the drawn
 * picture to the active view. A photo's own fixed position, when non-zero, wins over the global
 * position.
 */
#include "app/forms/CommentFlow.h"

#include "app/MenuChoices.h"
#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"
#include "display/forms/CommentOverlay.h"
#include "display/forms/PhotoView.h"
#include "platform/DialogService.h"

namespace {

QStringList HiddenCommentLines()
{
    return {QStringLiteral("この写真は、「コメント表示しない」"), QStringLiteral("に設定されています。"),
            QStringLiteral("画面右上の「保存」ボタンを押して、"),
            QStringLiteral("「この写真のコメント表示・位置を固定」のチェック"),
            QStringLiteral("をはずして「上書き保存」すると、コメントが表示できます。")};
}

QStringList FixedPositionLines()
{
    return {QStringLiteral("この写真のコメント位置は、固定されています。"), QStringLiteral("画面右上の「保存」ボタンを押して、"),
            QStringLiteral("「この写真のコメント表示・位置を固定」のチェック"),
            QStringLiteral("をはずして「上書き保存」すると、コメント位置の変更が"), QStringLiteral("できます。")};
}

// Below, left, above, right, below again.
int NextCommentPosition(int position)
{
    switch (position) {
    case 1: return 3;
    case 3: return 2;
    case 2: return 4;
    default: return 1;
    }
}

// Panes per panorama mode: 0 gives 1, 3 gives 4, and any other value gives 2.
int PaneCountOf(int panoramaMode) { return panoramaMode == 0 ? 1 : panoramaMode == 3 ? 4 : 2; }

}  // namespace

CommentFlow::CommentFlow(TMainForm& form) : QObject(&form), f_(form)
{
    using enum CommandId;
    f_.On(CommentOkMenu, [this](const Invocation&) { SetDisplay(true); });
    f_.On(CommentNoneMenu, [this](const Invocation&) { SetDisplay(false); });
    f_.On(CommentToggle, [this](const Invocation&) { SetDisplay(!f_.State.CommentDisplay); });
    for (const auto& [id, position] : MenuChoices::CommentPosition)
        f_.On(id, [this, position = position](const Invocation&) { SetPosition(position); });
    f_.On(CommentPositionStep, [this](const Invocation&) { StepPosition(); });
}

void CommentFlow::Draw(int n)
{
    ViewerState& State = f_.State;
    // Returns without hiding anything while the adjust preview runs or comments are off;
    // SetDisplay hides them itself when it switches comments off.
    if (State.AdjustPreviewActive || !State.CommentDisplay) return;
    const bool panorama = State.PanoramaMode != 0;
    auto hide = [&] {
        if (panorama) f_.Viewer().ActiveView().HideComment(n);
        else f_.Viewer().ActiveView().HideComments();
    };
    const int position = State.PhotoFixedComment != 0 ? State.PhotoFixedComment : State.CommentPosition;
    // An empty comment or a position of -1 hides instead: only pane n in a panorama, every comment
    // otherwise.
    if (State.PhotoComment.isEmpty() || position == -1) return hide();

    // Comments lie over the view in its own (logical) units.
    const QSize view = State.LogicalViewSize();
    CommentPane pane;
    pane.Position = position;
    pane.Width = panorama ? view.width() / 2 : view.width();
    pane.Height = State.PanoramaMode == 3 ? view.height() / 2 : view.height();
    // Example, an 800 by 600 view in mode 3: each pane is 400 by 300, and pane 3 gets OffsetX
    // 400*(2%2)=0 and OffsetY (2/2)*300=300, the lower left quarter. In mode 2, pane 1 moves to
    // OffsetX 400 and pane 2 to 0.
    pane.OffsetX = panorama ? pane.Width * ((n - 1) % 2) : 0;
    if (State.PanoramaMode == 2) pane.OffsetX = pane.OffsetX == 0 ? pane.Width : 0;  // reversed pair
    pane.OffsetY = panorama ? ((n - 1) / 2) * pane.Height : 0;
    pane.Ratio = State.ViewPixelRatio;

    CommentImage drawn = DrawCommentImage(State.PhotoComment, pane);
    // The comment text itself is passed on only for positions 1 and 2; other positions pass an
    // empty string.
    f_.Viewer().ActiveView().ShowComment(n, std::move(drawn.Picture), drawn.Bounds, position <= 2 ? State.PhotoComment : QString());
}

void CommentFlow::RedrawAll()
{
    ViewerState& State = f_.State;
    // Every pane of the mode; panorama panes bring their own comment.
    const int panes = PaneCountOf(State.PanoramaMode);
    for (int n = 1; n <= panes; ++n) {
        if (State.PanoramaMode != 0) {
            // Draw reads only State.PhotoComment and PhotoFixedComment, so each pane's values are
            // copied in before its draw; afterwards pane 1's values are left in State.
            State.PhotoComment = State.PaneState[n].PhotoComment;
            State.PhotoFixedComment = State.PaneState[n].PhotoFixedComment;
        }
        Draw(n);
    }
    if (State.PanoramaMode != 0) {
        State.PhotoComment = State.PaneState[1].PhotoComment;
        State.PhotoFixedComment = State.PaneState[1].PhotoFixedComment;
    }
}

void CommentFlow::SetDisplay(bool on)
{
    ViewerState& State = f_.State;
    State.CommentDisplay = on ? 1 : 0;
    f_.SyncMenuChecks();
    f_.SaveSettings();
    if (!on) {
        f_.Viewer().ActiveView().HideComments();
        f_.repaint();
        return;
    }
    RedrawAll();
    f_.repaint();
    if (State.PhotoFixedComment == -1) ShowMessageLines(HiddenCommentLines());
}

void CommentFlow::SetPosition(int position)
{
    ViewerState& State = f_.State;
    State.CommentPosition = position;
    f_.SyncMenuChecks();
    f_.SaveSettings();
    RedrawAll();
    f_.repaint();
}

void CommentFlow::StepPosition()
{
    const ViewerState& State = f_.State;
    if (!State.PhotoDisplayed() || !State.CommentDisplay || State.PhotoFixedComment == -1) {
        ShowMessageLines({QStringLiteral("『Ｆ７』キーは、写真の上にコメントを表示する際に"),
                          QStringLiteral("どの部分に表示するかを切り替えるときに使います。"),
                          QStringLiteral("『Ｆ７』キーを押すたびに、表示位置が"), QStringLiteral("切り替わります。"),
                          QStringLiteral("（コメントの表示・非表示は『Ｆ８』キーでできます）")});
        return;
    }
    SetPosition(NextCommentPosition(State.CommentPosition));
    // The global position still steps, but Draw keeps using the photo's own non-zero fixed
    // position, so this message follows the change.
    if (State.PhotoFixedComment != 0) ShowMessageLines(FixedPositionLines());
}
