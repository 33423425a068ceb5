#pragma once
// The names that tie a photo to its default .kvo companion file. The photo
// list needs only these two rules; the Kvo subsystem owns the full format.

#include <QString>

// "photo.JPG" -> "photo_jpg.kvo". Empty for a name without an extension.
QString DefaultCompanionName(const QString& photoName);

// "dir/IMG_0001_JPG-002.kvo" -> "dir/IMG_0001.JPG". Any other path, and a
// .kvo name without "_", comes back unchanged.
QString KvoBasePhotoPath(const QString& path);

// path itself when it exists, else the file of its folder whose name differs
// only in letter case (a companion probed in lower case finds photo.JPG);
// path unchanged when there is none.
QString ExistingPathIgnoringCase(const QString& path);
