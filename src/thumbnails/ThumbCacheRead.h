#pragma once
// Reading the thumbnail cache back quickly: the strip asks for eight entries
// of one folder at a time, each a 14 KB bitmap and maybe a rotation file.

#include "platform/Dib.h"

#include <QByteArray>
#include <QString>

struct ViewerState;

// Reads a cache file into thumbnail; false unless it is a readable BMP of
// 80x60 (the thumbnail's contents are then undefined: make it again).
bool ReadCachedThumbnail(const QString& cachePath, Dib& thumbnail);
// colourGeneration (when given) gets the colour conversion the thumbnail was
// made under, kept in the bitmap's horizontal resolution field (0 in files
// made without one).
bool ReadCachedThumbnailNative(const QByteArray& nativePath, Dib& thumbnail, quint32* colourGeneration = nullptr);
// The bitmap file of a thumbnail made now, its colour conversion noted.
QByteArray CachedThumbnailBytes(const Dib& thumbnail);

// The cache files of an entry of CurrentFolder in the selected photo folder
// (PhotoFolderNo 1..3). The folder's part is worked out once per folder.
struct EntryCacheFiles {
    QString Thumbnail;
    QByteArray NativeThumbnail, NativeRotation;  // file-system encoded
};
EntryCacheFiles EntryCacheFilesOf(const ViewerState& state, const QString& name);

bool NativeFileExists(const QByteArray& nativePath);
