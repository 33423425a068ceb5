#pragma once
// The favourites: the three lists loaded from the files, the favourites of
// one folder (at most 300) with their thumbnails, and every change to them
// with its checks and messages. Each change writes the affected files at
// once; loading writes nothing (but the side file of FavoriteFiles).

#include "favorites/FavoriteFiles.h"
#include "platform/Dib.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// One favourite of the folder on show.
struct FavoriteEntry {
    QString Name;        // the key after its last "\"
    QString PhotoPath;   // the photo file (a disk path)
    QString TimeStamp;   // the photo's last-write time, 14 digits; zeros when gone
    int Line = 0;        // 0-based line of Okini.dat / Okini2.dat it came from
    Dib Thumbnail;       // 80 x 60 once Loaded
    uint8_t Rotation = 0;
    bool Loaded = false;
    bool Failed = false;
    bool Selected = false;
};

class FavoriteStore {
public:
    static constexpr int MaxFavoritesPerFolder = 300;

    explicit FavoriteStore(QString programFolder = {}) : programFolder_(std::move(programFolder)) {}
    void SetProgramFolder(const QString& folder) { programFolder_ = folder; }
    const QString& ProgramFolder() const { return programFolder_; }

    QStringList FavoriteFolders;
    TextLines FavoriteKeys, FavoritePaths;  // line-parallel
    std::vector<FavoriteEntry> Entries;  // the loaded folder's favourites, sorted

    // Reloads the three lists; says once when unpaired lines were set aside.
    void Load();

    // Loads the favourites whose key lies directly in `folder` (the first 300
    // in file order, with a message when there are more) and sorts them:
    // sortKey 1 name, 2 file time, 3 Exif shooting time; descending when
    // ascending is not 1.
    void LoadFolder(const QString& folder, int sortKey, int ascending);
    int SelectedCount() const;

    // Adds key -> photoPath. False, changing nothing, when the key exists or
    // the files could not be written (said here).
    bool Add(const QString& key, const QString& photoPath);

    // Removes the selected entries of `folder` after asking; `deleteCache`
    // removes a favourite's own cached thumbnail. False when nothing changed.
    bool RemoveSelected(const QString& folder, const std::function<void(const FavoriteEntry&)>& deleteCache);
    // Renames the selected entries one by one; askName gives the new name or
    // empty when cancelled. True when at least one was renamed.
    bool RenameSelected(const QString& folder, const std::function<QString(const QString&)>& askName);
    // Moves entry `index` of `folder` to `target`. True when moved.
    bool Move(const QString& folder, int index, const QString& target);

    // Folders. Each returns whether the store changed.
    enum class MakeOrigin { CreateDialog, NewFolderButton };
    bool MakeFolder(const QString& parent, const QString& name, MakeOrigin origin, QString* made = nullptr);
    // closes: the dialog may close (renamed or unchanged); renamed gets the new path.
    bool RenameFolder(const QString& oldPath, const QString& typed, QString* renamed);
    enum class DeleteOrigin { Window, AddDialog };
    // loadedCount: the favourites loaded from the folder (window check).
    bool DeleteFolder(const QString& path, DeleteOrigin origin, int loadedCount, QString* selectAfter);

    // The photo paths of Okini2.dat below a disk folder renamed from oldPath
    // to newPath (exact comparison, "/" separated). The file is written even
    // when it did not exist. False when it could not be written.
    static bool RewritePhotoPaths(const QString& programFolder, const QString& oldPath, const QString& newPath);

private:
    bool SaveOrSay(bool saved);
    bool SaveFoldersOrSay();
    bool SaveKeysOrSay();
    bool SavePairOrSay();
    QString programFolder_;
};

// Why a typed favourite name is refused (a "\" would put it in another
// folder); empty when it may be used.
QStringList RejectedFavoriteNameLines(const QString& name);

// "選択した" + n + "枚…": n in full-width digits below 10.
QString CountInQuestion(int n);
