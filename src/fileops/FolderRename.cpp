/*
 * Renames a folder on disk within its parent and rewrites every stored path that lies under it.
 * RenameDiskFolder first checks the typed name with RejectedFolderNameLines and a clash check that
 * ignores letter case. It then locates the thumbnail cache under the old name and renames the
 * folder without replacing anything. After a successful rename it sets IgnoreNextFolderChange and
 * maps CurrentFolder, DisplayedFolder, FolderLastPath and PhotoFolderPath through MovedPath.
 * Finally it calls whichever hooks are set and renames the cache folder to the typed name.
 */
#include "fileops/FolderRename.h"

#include "app/ViewerState.h"
#include "platform/DialogService.h"
#include "platform/FileMove.h"
#include "platform/FileTree.h"
#include "thumbnails/ThumbCachePaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Checked before control characters, so a name containing both gets this message, which quotes the
// whole set.
const QString ForbiddenCharacters = QStringLiteral("\\/:*?\"<>|");

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path with no slash, or with only a leading one, yields the root; for example "/photos"
    // gives "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// An entry of the parent folder with that name in any letter case.
bool nameTaken(const QString& parent, const QString& name)
{
    const QStringList entries = QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return true;
    // The dot names count as taken even though NoDotAndDotDot leaves them out of the listing.
    return name == u"." || name == u"..";
}

}  // namespace

QStringList RejectedFolderNameLines(const QString& typed)
{
    for (const QChar c : ForbiddenCharacters)
        if (typed.contains(c))
            return {QStringLiteral("フォルダ名に「") + ForbiddenCharacters + QStringLiteral("」の文字は使用できません。")};
    for (const QChar c : typed)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return {QStringLiteral("フォルダ名に制御文字は使用できません。")};
    return {};
}

QString MovedPath(const QString& path, const QString& oldPath, const QString& newPath)
{
    if (path.compare(oldPath, Qt::CaseInsensitive) == 0) return newPath;
    // The trailing slash keeps siblings out: with oldPath "/a/b", "/a/bc" is unchanged, while
    // "/A/B/x" becomes newPath + "/x".
    if (path.startsWith(oldPath + u'/', Qt::CaseInsensitive)) return newPath + path.mid(oldPath.size());
    return path;
}

bool RenameDiskFolder(ViewerState& s, const QString& oldPath, const QString& typed, const FolderRenameHooks& hooks)
{
    const QStringList refusal = RejectedFolderNameLines(typed);
    if (!refusal.isEmpty()) {
        ShowMessageLines(refusal);
        return false;
    }
    const QString parent = parentOf(oldPath);
    const QString newPath = parent == u"/" ? u'/' + typed : parent + u'/' + typed;
    // Only an identical path succeeds with nothing done; a change of letter case alone goes on,
    // and nameTaken then finds the folder itself and refuses it as existing.
    if (newPath == oldPath) return true;
    // An empty name gets the same "already exists" message.
    if (typed.isEmpty() || nameTaken(parent, typed)) {
        ShowMessageLines({QStringLiteral("フォルダ名「") + typed + QStringLiteral("」は"),
                          QStringLiteral("すでに存在していますので、フォルダ名を変更できません。")});
        return false;
    }
    const int n = s.PhotoFolderNo;
    const bool photoFolder = n >= 1 && n <= 3;
    // The cache folder is found with the photo folder as it was named.
    const QString oldCache = photoFolder ? ThumbCacheFolder(s.ThumbnailFolder, s.PhotoFolderPath[n], n, oldPath) : QString();
    if (!RenameNoReplace(oldPath, newPath)) {
        ShowMessageLines({QStringLiteral("ハード的なエラーが原因で"), QStringLiteral("フォルダ名を変更できませんでした。")});
        return false;
    }
    s.IgnoreNextFolderChange = true;

    s.CurrentFolder = MovedPath(s.CurrentFolder, oldPath, newPath);
    s.DisplayedFolder = MovedPath(s.DisplayedFolder, oldPath, newPath);
    bool settingsChanged = false;
    for (int k = 1; k <= 3; ++k) {
        s.FolderLastPath[k] = MovedPath(s.FolderLastPath[k], oldPath, newPath);
        const QString moved = MovedPath(s.PhotoFolderPath[k], oldPath, newPath);
        // Settings are saved only when at least one photo folder path moved; changes to
        // FolderLastPath alone do not trigger a save.
        settingsChanged = settingsChanged || moved != s.PhotoFolderPath[k];
        s.PhotoFolderPath[k] = moved;
    }
    if (settingsChanged && hooks.SaveSettings) hooks.SaveSettings();
    if (hooks.RebuildTree) hooks.RebuildTree();

    if (!oldCache.isEmpty() && QFileInfo(oldCache).isDir()) {
        // The new cache folder takes the typed name beside the old cache folder.
        const QString newCache = parentOf(oldCache) + u'/' + typed;
        DeleteTree(newCache);  // a stale cache of an earlier folder of that name
        // A failed cache rename is not reported; the folder rename already succeeded, so the
        // result stays true.
        RenameNoReplace(oldCache, newCache);
    }
    if (hooks.RewriteFavoritePaths) hooks.RewriteFavoritePaths(oldPath, newPath);
    return true;
}
