// Keeping what the user did to a photo: the Kvo save and renumber dialogs,
// the unsaved-edits prompt, and closing the window.
#include "app/forms/Help.h"
#include "app/forms/CommentFlow.h"
#include "app/forms/Main.h"
#include "app/forms/ExportFlow.h"
#include "display/forms/PhotoView.h"
#include "display/AdjustCommands.h"
#include "display/forms/ExifPanel.h"
#include "folders/PhotoList.h"
#include "kvo/forms/KvoRename.h"
#include "kvo/forms/KvoSave.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"
#include "platform/FileTree.h"
#include "platform/forms/BusyCursor.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbnailPrune.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

// The help of the Kvo save command without a photo; the first line names
// what was used (menu item, button).
QStringList KvoHelpLines(const QString& first)
{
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

KvoCommandHooks TMainForm::KvoHooks()
{
    KvoCommandHooks hooks;
    hooks.RedrawComments = [this] { comments_->RedrawAll(); };
    hooks.DeleteThumbnailCache = [this](const QString& folder, const QString& name) {
        const QString cache = ThumbCacheFile(State, State.DisplayedFolderNo, folder, name);
        if (!cache.isEmpty()) QFile::remove(cache);
    };
    hooks.ShowFileNameLabels = [this](const QString& name) {
        ExifPnl->ShowFileName(name);
        repaint();
    };
    hooks.RebuildPhotoList = [this] {
        BusyCursor busy;
        BuildPhotoList(State);
    };
    hooks.RedrawStrip = [this] { ThumbPnl->DrawStrip(1, true); };
    return hooks;
}

void TMainForm::KvoCommand(const Invocation& how)
{
    if (how.Origin == CommandOrigin::Button) return SaveButtonCommand();
    if (!State.PhotoDisplayed()) return ShowMessageLines(KvoHelpLines(QStringLiteral("このメニューは、現在表示されている写真を")));
    if (State.PanoramaMode != 0 && how.Origin == CommandOrigin::Menu) {
        QStringList lines = KvoHelpLines(QStringLiteral("このメニューは、現在表示されている写真を")).mid(0, 5);
        lines << QString::fromUtf8(PanoramaRefusalLine);
        return ShowMessageLines(lines);
    }
    KvoSaveCommand();
}

void TMainForm::SaveButtonCommand()
{
    DummyBtn->setFocus();
    if (!State.PhotoDisplayed()) return ShowMessageLines(KvoHelpLines(QStringLiteral("このボタンは、現在表示されている写真を")));
    if (State.PanoramaMode != 0) return export_->SaveAsImage();
    if (QFileInfo(State.DisplayedFolder + '/' + State.DisplayedPhoto).isFile()) return KvoSaveCommand();
    export_->SaveAsImage();
}

void TMainForm::KvoSaveCommand()
{
    if (State.PanoramaMode != 0) {
        ShowMessageLines({QStringLiteral("パノラマモード時は、Kuvo形式（.kvo）での保存は"),
                          QStringLiteral("できません。保存したい写真をダブルクリックしたのち"),
                          QStringLiteral("保存をおこなってください。")});
        return;
    }
    if (!QFileInfo(State.DisplayedFolder + '/' + State.DisplayedPhoto).isFile()) {
        ShowMessageLines({QStringLiteral("書庫ファイルの中の写真は、Kuvo形式（.kvo）での"),
                          QStringLiteral("保存はできません。")});
        return export_->SaveAsImage();
    }
    TKvoSaveForm dialog(State, KvoHooks(), this);
    if (dialog.exec() == TKvoSaveForm::HandOverResult) export_->SaveAsImage();
}

int TMainForm::ShowRenumberDialog()
{
    // Its "元画像" choice (99) hands over to renaming the base photo.
    TKvoRenameForm dialog(State, KvoHooks(), this);
    return dialog.exec();
}

int TMainForm::AskSaveEdits(int index) { return ::AskSaveEdits(State, index, KvoHooks()); }

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (State.SlideshowRunning && (State.SlideTransitionRunning || State.SlideshowWaiting)) {
        StopSlideshowForClose();
        return event->ignore();
    }
    if (!State.CommandsEnabled) return event->ignore();
    // A drag under way ends here: let go after the question, it would move
    // the photo (and ask again) with the window gone.
    ThumbPnl->CancelDrag();
    ViewImg->CancelDrag();
    // A save that failed keeps the window open, with the edits still on view.
    if (AskSaveEdits(0) < 0) return event->ignore();
    State.CommandsEnabled = false;
    BusyCursor busy;
    // Once a month, judged by the date the program started on; the month
    // it records is written with the settings.
    PruneThumbnailCache(State, StartupDate.toString(QStringLiteral("yyyyMM")));
    SaveSettings();
    // The scratch folder is shared: only the last instance empties it.
    if (!instanceLock_.OtherInstanceRunning()) EmptyFolder(State.TempFolder);
    helpForm_->close();
    event->accept();
}

void TMainForm::StopSlideshowForClose()
{
    // The window stays open; the run ends at its next event point.
    StopSlideshow();
}
