#pragma once
// Thumbnails of favourites: a photo inside one of the photo folders uses
// that folder's thumbnail cache; any other photo has its own cache file
// below ThumbnailFolder/OK, in a tree mirroring the favourites folders.

#include <QString>

struct FavoriteEntry;
struct ViewerState;

// The cache file for entry of favourites folder `folder`. Creates the
// favourites cache folder; for a photo-folder photo it drops a favourites
// cache file left from earlier and gives the photo folder's own cache file.
QString FavoriteThumbnailPath(const ViewerState& state, const QString& folder, const FavoriteEntry& entry);

// The favourites cache file alone (never the photo folder's), not created:
// what removing a favourite deletes when its photo is in no photo folder.
QString FavoriteOwnCacheFile(const QString& thumbnailFolder, const QString& folder, const QString& name);

// The photo folder number (1..3) whose folder holds photoPath, 0 when none.
int PhotoFolderHolding(const ViewerState& state, const QString& photoPath);

// Makes entry.Thumbnail valid and sets Loaded: read from the cache, black
// when the photo failed before, else made from the photo and cached. A photo
// that cannot be read leaves Failed set and a black thumbnail.
void LoadFavoriteThumbnail(const ViewerState& state, const QString& folder, FavoriteEntry& entry);

// The tag drawn in a cell's corner: the name's extension with its dot; for a
// companion file, the photo path's name from its last "_" on plus the
// name's extension ("photo_jpg-001.kvo" -> "jpg-001.kvo"). At most 12.
QString FavoriteExtensionTag(const QString& name, const QString& photoPath);
// The name without its extension, as the hover label shows it.
QString FavoriteHoverName(const QString& name);
