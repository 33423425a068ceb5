#pragma once
// Moving a file to the desktop trash (the freedesktop one, through Qt).

#include <QString>

// Moves the file at path to the trash; true on success. The home trash
// folder is made first when missing: when Qt cannot make it itself (its
// parent, $XDG_DATA_HOME, does not exist yet) it puts the "trashed" file
// into files/ below the working folder and reports success. When the home
// trash cannot be made, nothing moves and the result is false.
bool MoveToTrash(const QString& path);
