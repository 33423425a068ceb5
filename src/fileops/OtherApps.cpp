/*
 * Hands the displayed photo to other programs through a Launcher. The commands refuse with a
 * message in panorama mode or when no photo is displayed. FileForOtherSoftware then picks the file
 * to pass on: it swaps a Kvo file for its base photo after a question and refuses files that are
 * not on disk. An application slot reads a desktop entry and builds a launch command from it,
 * while the new-window command saves settings first and passes the displayed path as it is. The
 * remaining helpers choose the folder for the file manager and the captions of the slots.
 */
#include "fileops/OtherApps.h"

#include "app/ViewerState.h"
#include "fileops/DesktopEntry.h"
#include "folders/FolderTree.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"

#include <QFileInfo>

namespace {

const QStringList PanoramaAppLines = Utf8Lines({"現在パノラマモードになっていますので", "他のアプリケーションで開くことはできません。",
                                                "開きたい写真をダブルクリックしたのち", "このメニューを実行してください。"});

QString displayedPath(const ViewerState& s) { return s.DisplayedFolder + u'/' + s.DisplayedPhoto; }

}  // namespace

QString FileForOtherSoftware(const QString& path)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    if (IsKvoName(name)) {
        const QString base = ExistingBasePhoto(path);
        // Without a base photo on disk the derived name is kept, and the existence check below
        // then refuses it.
        name = QFileInfo(KvoToPhotoName(path)).fileName();
        if (!base.isEmpty()) {
            name = QFileInfo(base).fileName();
            const QStringList question{
                QStringLiteral("現在、Kuvo形式（.kvo）の写真を表示中です。"), QStringLiteral("Kuvo形式（.kvo）ファイルは、今現在、"),
                QStringLiteral("他のソフトで開くことはできません。代わりに"), QStringLiteral("元画像ファイル「") + name + QStringLiteral("」"),
                QStringLiteral("を開きますか？")};
            // Declining hands nothing over.
            if (AskConfirm(question) != 1) return {};
        }
    }
    // Checked in the displayed file's own folder, so archive members and files moved away fail
    // here.
    if (!QFileInfo(info.path() + u'/' + name).isFile()) {
        ShowMessageLines(Utf8Lines({"現在表示中の写真は、書庫ファイル内の写真か", "もしくはファイルが移動されているため",
                                "他のソフトで開くことはできません。"}));
        return {};
    }
    return name;
}

void OpenInApplication(ViewerState& s, int n, const std::function<void()>& runSettings, Launcher& launcher)
{
    if (s.PanoramaMode != 0) return ShowMessageLines(PanoramaAppLines);
    if (!s.PhotoDisplayed())
        return ShowMessageLines(Utf8Lines({"このメニューは、現在表示されている写真を", "他のアプリケーションで開きたいとき", "に使います。"}));
    // An empty slot opens the settings first; the path is read again afterwards, so a slot filled
    // there is used at once.
    if (s.ExternalAppPath[n].isEmpty() && runSettings) runSettings();
    const QString entryPath = s.ExternalAppPath[n];
    if (entryPath.isEmpty()) return;
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(entryPath);
    // Refused when the entry file is gone or cannot be read as a desktop entry.
    if (!QFileInfo(entryPath).isFile() || !entry)
        return ShowMessageLines(Utf8Lines({"アプリケーションのショートカットが", "見つかりませんでした。"}));
    const QString name = FileForOtherSoftware(displayedPath(s));
    if (name.isEmpty()) return;
    // The file passed on is the chosen name in DisplayedFolder, which is the base photo for a Kvo
    // file.
    const std::optional<LaunchCommand> command = CommandForFile(*entry, entryPath, s.DisplayedFolder + u'/' + name);
    // A command that cannot be built and a failed start give the same message.
    if (!command || !launcher.StartDetached(command->Program, command->Arguments))
        ShowMessageLines({QStringLiteral("アプリケーションを起動できませんでした。"), QFileInfo(entryPath).fileName()});
}

void OpenInNewWindow(ViewerState& s, const QString& program, const std::function<void()>& saveSettings,
                     Launcher& launcher)
{
    if (s.PanoramaMode != 0)
        return ShowMessageLines(Utf8Lines({"現在パノラマモードになっていますので", "新しいウィンドウで開くことはできません。",
                                       "開きたい写真をダブルクリックしたのち", "このメニューを実行してください。"}));
    if (!s.PhotoDisplayed())
        return ShowMessageLines(Utf8Lines({"このメニューは、現在表示されている写真を", "新しいウィンドウで開きたいときに使います。"}));
    if (saveSettings) saveSettings();
    // Unlike the other commands, the displayed path is passed unchanged and a failed start is not
    // reported.
    launcher.StartDetached(program, {displayedPath(s)});
}

void OpenInDefaultProgram(ViewerState& s, Launcher& launcher)
{
    if (s.PanoramaMode != 0) return ShowMessageLines(PanoramaAppLines);
    if (!s.PhotoDisplayed())
        return ShowMessageLines(Utf8Lines({"このメニューは、現在表示されている写真を", "インターネットエクスプローラで開きたいとき",
                                       "に使います。"}));
    const QString name = FileForOtherSoftware(displayedPath(s));
    if (!name.isEmpty()) OpenPageOrSay(launcher, s.DisplayedFolder + u'/' + name);
}

QString ExplorerFolder(const ViewerState& s)
{
    // With no CurrentFolder, the desktop folder is used.
    const QString folder = s.CurrentFolder.isEmpty() ? s.DesktopFolder : s.CurrentFolder;
    if (QFileInfo(folder).isDir()) return folder;
    const QString archive = ExistingArchiveOf(folder);
    // A path into an archive opens the folder that contains the archive; the result is empty when
    // no archive is found.
    return archive.isEmpty() ? QString() : QFileInfo(archive).path();
}

QString ApplicationName(const QString& entryPath)
{
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(entryPath);
    // A name of only whitespace falls back to the file name without its last suffix, so
    // "viewer.desktop" gives "viewer".
    if (entry && !entry->Name.trimmed().isEmpty()) return entry->Name.trimmed();
    return QFileInfo(entryPath).completeBaseName();
}

QString ApplicationCaption(const QString& entryPath, int n)
{
    static const char* unset[] = {"", "（アプリケーション１）", "（アプリケーション２）", "（アプリケーション３）"};
    // An empty slot shows a numbered placeholder caption; index 0 holds an empty string.
    if (entryPath.isEmpty()) return QString::fromUtf8(unset[n]);
    return ApplicationName(entryPath);
}

bool OpenPageOrSay(Launcher& launcher, const QString& path)
{
    if (launcher.OpenWithDefault(path)) return true;
    // The message names the path that the default handler could not open.
    ShowMessageLines({QStringLiteral("ページを開けませんでした。"), path});
    return false;
}

bool OpenFolderOrSay(Launcher& launcher, const QString& folder)
{
    if (launcher.OpenWithDefault(folder)) return true;
    ShowMessageLines({QStringLiteral("フォルダを開けませんでした。"), folder});
    return false;
}
