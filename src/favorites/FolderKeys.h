#pragma once
// Finding the favourites of one folder among all keys. Keys still in the
// file's bytes are searched as bytes for the spellings of "folder\", and
// only the lines that may belong are decoded and checked, so opening a
// folder among 100,000 favourites decodes about as many keys as it shows.

#include "platform/TextLines.h"

#include <QString>
#include <vector>

struct FolderKey {
    int Line;     // line of the key file
    QString Key;  // the key decoded
};

// The keys lying directly in `folder` (with a non-empty name), in file
// order, at most `limit` of them.
std::vector<FolderKey> KeysInFolder(const TextLines& keys, const QString& folder, int limit);
