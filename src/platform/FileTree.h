#pragma once
// Deleting files and folder trees for good (not to the trash).

#include <QString>

// Deletes a file, a symbolic link or a folder with everything in it. A link
// is removed as a link: its target is never entered. Returns false when
// something could not be deleted (the rest is still deleted).
bool DeleteTree(const QString& path);
// Deletes everything inside a folder, keeping the folder.
bool EmptyFolder(const QString& folder);
