#pragma once
// The default .kvo companion name as the photo list probes it (extension in
// lower case). Mapping back to the photo is KvoToPhotoName (kvo/KvoNames.h).

#include <QString>

// "photo.JPG" -> "photo_jpg.kvo". Empty for a name without an extension.
QString DefaultCompanionName(const QString& photoName);
