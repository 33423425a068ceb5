#pragma once
// The monthly clean-up of the thumbnail cache: caches of folders that are no
// longer photo folders, of sub-folders that are gone and of photos that are
// gone are deleted (permanently, without questions).

#include <QString>

struct ViewerState;

// Runs when yearMonth ("yyyymm") is later than CachePruneMonth, then sets
// CachePruneMonth to it (the caller saves the settings). Returns whether it ran.
bool PruneThumbnailCache(ViewerState& state, const QString& yearMonth);

// The pruning of one numbered cache root, for photo folder n.
//  - A top folder other than the photo folder's cache name is deleted.
//  - Below it, a cache folder whose photo folder is gone is deleted; one
//    whose name is a file there (a ZIP archive shown as a folder) is kept.
//  - A ".bmp" or ".dat" file is kept while a file of its folder has that
//    cache name (whatever its extension's length or letter case); any other
//    file is deleted, and a folder emptied by that is removed.
//  - Files lying directly in the top folder are not examined.
//  - When the photo folder itself cannot be found (an unplugged disk), its
//    cache is left as it is: nothing can be told to be gone.
void PruneCacheOfPhotoFolder(const QString& thumbnailFolder, int folderNo,
                             const QString& photoFolderPath);
