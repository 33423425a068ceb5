/*
 * Answers folder-panel questions from ViewerState without changing it: which of the three photo
 * folders owns a path, where a name sits in the 1-based photo list, whether that list still
 * matches CurrentFolder on disk, where the strip stands after a rebuild, and the folder part of a
 * photo path. Only PhotoListIsStale touches the disk.
 */
#include "folders/FolderTreeState.h"

#include "folders/CompanionNames.h"
#include "folders/ExtensionList.h"

#include <QDirIterator>
#include <QSet>

int PhotoFolderOwning(const ViewerState& state, const QString& folder)
{
    // Slots 1..3 are checked in order and the first match wins, so with folder 1 = /x and folder 2
    // = /x/y, the path /x/y/z gives 1.
    for (int n = 1; n <= 3; ++n) {
        const QString& path = state.PhotoFolderPath[n];
        if (!path.isEmpty() && folder.startsWith(path, Qt::CaseInsensitive)) return n;
    }
    return 0;
}

int FindListedPhoto(const ViewerState& state, const QString& fileName)
{
    auto find = [&state](const QString& name) {
        if (name.isEmpty()) return 0;
        // The list is 1-based: entries 1..PhotoCount are used.
        for (int i = 1; i <= state.PhotoCount; ++i)
            if (state.PhotoList[size_t(i)].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return 0;
    };
    const int index = find(fileName);
    // The companion is tried only when the exact name is absent; since find returns 0 for an empty
    // name, an empty companion name finds nothing.
    return index != 0 ? index : find(DefaultCompanionName(fileName));
}

bool PhotoListIsStale(const ViewerState& state)
{
    // One listing of the folder; a folder that is gone lists nothing.
    QSet<QString> onDisk;
    QStringList photosOnDisk;
    // An empty CurrentFolder leaves both sets empty, so any listed entry makes the list stale, and
    // an empty list stays fresh.
    if (!state.CurrentFolder.isEmpty()) {
        // Hidden files are included to match what the list builder reads; folders are left out.
        QDirIterator it(state.CurrentFolder, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            onDisk.insert(name.toLower());
            if (PhotoExtensions().ContainsExtensionOf(name)) photosOnDisk.append(name);
        }
    }
    QSet<QString> listed;
    for (int i = 1; i <= state.PhotoCount; ++i) {
        const QString name = state.PhotoList[size_t(i)].Name.toLower();
        // Names compare in lower case, so a listed "IMG.JPG" still matches "img.jpg" on disk.
        if (!onDisk.contains(name)) return true;
        listed.insert(name);
    }
    for (const QString& name : photosOnDisk)
        if (!listed.contains(name.toLower())) return true;
    return false;
}

int PositionAfterRebuild(const ViewerState& state, const QString& rememberedName)
{
    if (!rememberedName.isEmpty())
        for (int i = 1; i <= state.PhotoCount; ++i)
            if (state.PhotoList[size_t(i)].Name.compare(rememberedName, Qt::CaseInsensitive) == 0) return i;
    return state.PhotoCount;
}

QString FolderOfPhoto(const QString& absolutePhotoPath)
{
    // For example "/a/b.jpg" gives "/a", "/b.jpg" gives "/", and "b.jpg" gives an empty string.
    const qsizetype slash = absolutePhotoPath.lastIndexOf(u'/');
    if (slash < 0) return {};
    return slash == 0 ? QStringLiteral("/") : absolutePhotoPath.left(slash);
}
