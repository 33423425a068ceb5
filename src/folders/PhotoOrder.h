#pragma once
// The display orders of the photo list: by name, by file date or by Exif
// date, read from the left (+1) or from the right (-1).

#include <QString>
#include <vector>

struct PhotoSortItem {
    QString name;
    QString dateKey;   // file date key, used by order 2
    QString exifKey;   // Exif date key, used by order 3
};

// Positions into items in display order. sortOrder 2 = date key, 3 = Exif
// key, anything else = name; equal keys fall back to the name. Names compare
// with the locale's case-insensitive collation; names that collate equal
// (differing only in case) are told apart by their code points, so that
// direction -1 is always the exact mirror of +1.
std::vector<int> PhotoDisplayOrder(const std::vector<PhotoSortItem>& items, int sortOrder,
                                   int stripDirection);
