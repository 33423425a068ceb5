/*
 * Routes the Kvo save command from menu, key and button. It goes to the save dialog, or to help
 * text or an image export where a Kvo save does not apply. Hooks bundles callbacks into the main
 * window, which the save, renumber and unsaved-edits code call after changing files or the photo
 * list. QueryClose decides whether the window may close: it stops a busy slideshow and asks about
 * unsaved edits.
 */
#include "app/forms/KvoFlow.h"

#include "app/forms/CommentFlow.h"
#include "app/forms/ExportFlow.h"
#include "app/forms/Main.h"
#include "app/forms/SlideshowFlow.h"
#include "display/AdjustCommands.h"
#include "display/forms/ExifPanel.h"
#include "display/forms/PhotoView.h"
#include "folders/PhotoList.h"
#include "kvo/forms/KvoRename.h"
#include "kvo/forms/KvoSave.h"
#include "platform/DialogService.h"
#include "platform/forms/BusyCursor.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The help of the Kvo save command without a photo; the first line names
// what was used (menu item, button).
QStringList KvoHelpLines(const QString& first)
{
    // There are eight lines in all. The panorama refusal keeps the first five and adds its own
    // last line.
    return {first,
            QStringLiteral("「Kuvo形式（.kvo）」で保存したいとき"),
            QStringLiteral("に使います。"),
            QStringLiteral("現在表示されているままの状態（サイズや明るさなど）を"),
            QStringLiteral("小さなファイルサイズで保存できます。"),
            QStringLiteral("また、「コメント」も付けることができます。"),
            QStringLiteral("コメントは、『Ｆ８』キーを押すことで、表示／非表示"),
            QStringLiteral("の切り替えができます。")};
}

}  // namespace

KvoFlow::KvoFlow(TMainForm& form) : QObject(&form), f_(form)
{
    // One handler serves every origin; Command tells them apart by how.Origin.
    f_.On(CommandId::kvo1, [this](const Invocation& how) { Command(how); });
}

KvoCommandHooks KvoFlow::Hooks()
{
    KvoCommandHooks hooks;
    hooks.RedrawComments = [this] { f_.Comments().RedrawAll(); };
    hooks.DeleteThumbnailCache = [this](const QString& folder, const QString& name) {
        // When ThumbCacheFile gives an empty path, nothing is removed.
        const QString cache = ThumbCacheFile(f_.State, f_.State.DisplayedFolderNo, folder, name);
        if (!cache.isEmpty()) QFile::remove(cache);
    };
    hooks.ShowFileNameLabels = [this](const QString& name) {
        f_.Exif().ShowFileName(name);
        f_.repaint();
    };
    hooks.RebuildPhotoList = [this] {
        BusyCursor busy;
        BuildPhotoList(f_.State);
    };
    hooks.RedrawStrip = [this] { f_.Strip().DrawStrip(1, true); };
    return hooks;
}

void KvoFlow::Command(const Invocation& how)
{
    // The button follows its own rules, exporting an image in cases where the menu would refuse.
    if (how.Origin == CommandOrigin::Button) return SaveButtonCommand();
    if (!f_.State.PhotoDisplayed()) return ShowMessageLines(KvoHelpLines(QStringLiteral("このメニューは、現在表示されている写真を")));
    // In panorama mode only the menu gets this refusal here. A key press goes on to SaveCommand,
    // which refuses with its own message.
    if (f_.State.PanoramaMode != 0 && how.Origin == CommandOrigin::Menu) {
        QStringList lines = KvoHelpLines(QStringLiteral("このメニューは、現在表示されている写真を")).mid(0, 5);
        lines << QString::fromUtf8(PanoramaRefusalLine);
        return ShowMessageLines(lines);
    }
    SaveCommand();
}

void KvoFlow::SaveButtonCommand()
{
    f_.FocusDummy();
    if (!f_.State.PhotoDisplayed()) return ShowMessageLines(KvoHelpLines(QStringLiteral("このボタンは、現在表示されている写真を")));
    // The button never refuses. In panorama mode, or when the photo is not a regular file at
    // folder/name, it saves as an image instead.
    if (f_.State.PanoramaMode != 0) return f_.Export().SaveAsImage();
    if (QFileInfo(f_.State.DisplayedFolder + '/' + f_.State.DisplayedPhoto).isFile()) return SaveCommand();
    f_.Export().SaveAsImage();
}

void KvoFlow::SaveCommand()
{
    if (f_.State.PanoramaMode != 0) {
        ShowMessageLines({QStringLiteral("パノラマモード時は、Kuvo形式（.kvo）での保存は"),
                          QStringLiteral("できません。保存したい写真をダブルクリックしたのち"),
                          QStringLiteral("保存をおこなってください。")});
        return;
    }
    // A displayed photo that is not a regular file on disk is explained first, then handed to the
    // image export.
    if (!QFileInfo(f_.State.DisplayedFolder + '/' + f_.State.DisplayedPhoto).isFile()) {
        ShowMessageLines({QStringLiteral("書庫ファイルの中の写真は、Kuvo形式（.kvo）での"),
                          QStringLiteral("保存はできません。")});
        return f_.Export().SaveAsImage();
    }
    TKvoSaveForm dialog(f_.State, Hooks(), &f_);
    // When the dialog returns HandOverResult, the image export starts after the dialog has closed.
    if (dialog.exec() == TKvoSaveForm::HandOverResult) f_.Export().SaveAsImage();
}

int KvoFlow::ShowRenumberDialog()
{
    TKvoRenameForm dialog(f_.State, Hooks(), &f_);
    return dialog.exec();
}

int KvoFlow::AskSaveEdits(int index) { return ::AskSaveEdits(f_.State, index, Hooks()); }

bool KvoFlow::QueryClose()
{
    ViewerState& s = f_.State;
    // Closing is refused only while a transition draws or a wait runs. A slideshow in neither
    // state does not block it here.
    if (s.SlideshowRunning && (s.SlideTransitionRunning || s.SlideshowWaiting)) {
        // The window stays open; the run ends at its next event point.
        f_.Slideshow().Stop();
        return false;
    }
    // With commands blocked, for example while Apply rebuilds the picture, closing is refused
    // outright.
    if (!s.CommandsEnabled) return false;
    // A drag under way ends here: let go after the question, it would move
    // the photo (and ask again) with the window gone.
    f_.Strip().CancelDrag();
    f_.View().CancelDrag();
    // A save that failed keeps the window open, with the edits still on view.
    return AskSaveEdits(0) >= 0;
}
