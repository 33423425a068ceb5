/*
 * Builds the texts and checks around a transfer run: camera captions and marks, a camera's name
 * from its folder, and the refusal and question lines before a run or a date sort. ShowTransferred
 * points the viewer state at the transferred photos and then drives the view's tree, strip and
 * photo calls. ForcedSortOptions saves three settings when constructed and writes them back when
 * destroyed.
 */
#include "transfer/TransferSetup.h"

#include "app/ViewerState.h"
#include "folders/PhotoList.h"
#include "platform/TextFile.h"

#include <QFileInfo>

namespace Transfer {

namespace {

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString lastComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/')) trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

const QString sortTargets = QStringLiteral("（振り分け対象…JPEG,TIFF,BMP,MOV,AVI,MPEG）");

}  // namespace

QString CameraLabel(const Settings& s, int n)
{
    if (!s.CameraName[n].isEmpty()) return s.CameraName[n];
    // U+FF10 plus n is full-width n: camera 2 without a name is "デジタルカメラ２".
    return QStringLiteral("デジタルカメラ") + QChar(0xFF10 + n);
}

QString CameraMark(const Settings& s, int n)
{
    // The folder is checked on disk at every call, so the mark follows a card being plugged in or
    // out.
    return !s.CameraName[n].isEmpty() && isFolder(s.CameraFolder[n]) ? QStringLiteral("◎") : QStringLiteral("×");
}

QString ToComputerCaption(const Settings& s, int n)
{
    return CameraMark(s, n) + u'「' + CameraLabel(s, n) + QStringLiteral("」→選択中フォルダ");
}

QString ToCameraCaption(const Settings& s, int n)
{
    return CameraMark(s, n) + QStringLiteral("選択中フォルダ→「") + CameraLabel(s, n) + u'」';
}

QString CameraNameFromFolder(const QString& folder)
{
    const QString last = lastComponent(folder);
    const QString name = last.isEmpty() || last == u"/" ? folder : last;
    return TextFile::CutToCp932Bytes(name, Settings::CameraNameMaxBytes);
}

QString FolderLineText(const QString& folder, int width, const FolderLabelRoles& roles,
                       const TextWidthFunction& textWidth)
{
    const FolderLabelLines lines = FolderLabelText(folder, width, roles, textWidth);
    return lines.Line2 == u" " ? lines.Line1 : lines.Line1 + lines.Line2;
}

QString CameraBrowseStart(const QString& desktopFolder)
{
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    // These are tried in order, /media first; with neither USER nor LOGNAME set, both are skipped
    // and the desktop is used.
    for (const QString& media : {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user})
        if (!user.isEmpty() && isFolder(media)) return media;
    return desktopFolder;
}

QStringList StartRefusal(const ViewerState& s, int n, Mode mode)
{
    const bool toComputer = mode == Mode::ToComputer;
    // The checks run in a fixed order, so only the first problem is reported: no selected folder,
    // then a missing camera folder, then a selected path that is not a folder.
    if (s.CurrentFolder.isEmpty())
        return {toComputer ? QStringLiteral("転送先のフォルダが選択されていません。")
                           : QStringLiteral("転送元のフォルダが選択されていません。")};
    if (!isFolder(s.CameraFolder[n]))
        return {QStringLiteral("設定したフォルダがデジタルカメラ上に見つかりません。"),
                QStringLiteral("デジタルカメラが正しくつながっているかどうか"),
                QStringLiteral("もしくはフォルダの設定をご確認ください。")};
    if (!isFolder(s.CurrentFolder)) {
        if (toComputer) return {QStringLiteral("書庫(ZIP)ファイル内に"), QStringLiteral("写真を転送することはできません。")};
        return {QStringLiteral("書庫(ZIP)ファイル内の写真を"), QStringLiteral("転送することはできません。")};
    }
    return {};
}

QStringList SortRefusal(const ViewerState& s)
{
    // A selected path that is not a folder is refused before the explanation shown when no photo
    // folder or no selected folder is set.
    if (!s.CurrentFolder.isEmpty() && !isFolder(s.CurrentFolder))
        return {QStringLiteral("書庫(ZIP)ファイル内の写真は"), QStringLiteral("振り分けることができません。")};
    if (s.PhotoFolderNo == 0 || s.CurrentFolder.isEmpty())
        return {QStringLiteral("このメニューは、選択中フォルダ内に"),
                QStringLiteral("「ファイル日付」フォルダを自動作成して"),
                QStringLiteral("ファイルを振り分けることができます。"), sortTargets};
    return {};
}

QStringList SortQuestion(const QString& currentFolder)
{
    const QString last = lastComponent(currentFolder);
    const QString name = last.isEmpty() || last == u"/" ? currentFolder : last;
    return {QStringLiteral("選択中フォルダ「") + name + u'」',
            QStringLiteral("の中に、「ファイル日付」フォルダを自動作成し"),
            QStringLiteral("選択中フォルダ内の写真ファイルを、全て振り分けます。"), sortTargets};
}

ForcedSortOptions::ForcedSortOptions(Settings& s)
    : s_(s), locked_(s.TransferLockedPhotos), movies_(s.TransferMovies), dateFolders_(s.TransferMakeDateFolders)
{
    // The values are saved before being forced to 1, and the destructor restores them, so the
    // user's options come back even on an early return or an exception.
    s.TransferLockedPhotos = s.TransferMovies = s.TransferMakeDateFolders = 1;
}

ForcedSortOptions::~ForcedSortOptions()
{
    s_.TransferLockedPhotos = locked_;
    s_.TransferMovies = movies_;
    s_.TransferMakeDateFolders = dateFolders_;
}

bool ShowTransferred(ViewerState& s, const Engine& engine, AfterTransferView& view)
{
    if (engine.RunMode == Mode::ToCamera || engine.FirstFile.isEmpty()) return false;
    QString first = engine.FirstFile;
    // With date folders, FirstFile is a full path: its folder becomes the current one and first is
    // cleared, so the search below is skipped.
    if (s.TransferMakeDateFolders == 1) {
        s.CurrentFolder = QFileInfo(first).path();
        if (s.PhotoFolderNo > 0) {
            s.FolderLastPath[size_t(s.PhotoFolderNo)] = s.CurrentFolder;
            s.FolderPositions[size_t(s.PhotoFolderNo)] = 1;
            view.ShowPhotoFolderTree(s.PhotoFolderNo);
        }
        first.clear();
    }
    BuildPhotoList(s);
    if (s.PhotoCount > 0 && !first.isEmpty()) {
        int found = 1;
        // The list is 1-based and compared case-insensitively; a name that is not found falls back
        // to the last photo.
        while (found <= s.PhotoCount && s.PhotoList[size_t(found)].Name.compare(first, Qt::CaseInsensitive) != 0)
            ++found;
        s.CurrentPhoto = found <= s.PhotoCount ? found : s.PhotoCount;
        if (s.PhotoFolderNo > 0) s.FolderPositions[size_t(s.PhotoFolderNo)] = s.CurrentPhoto;
    }
    view.DrawStrip(1, true);
    if (s.PhotoCount > 0) view.OpenPhoto(s.CurrentPhoto);
    return true;
}

}  // namespace Transfer
