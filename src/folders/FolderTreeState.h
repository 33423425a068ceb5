#pragma once
// Folder-selection rules of the folder panel that work on the shared state:
// which photo folder a path belongs to, finding a photo in the list, and
// whether a change on disk has made the photo list stale.

#include "app/ViewerState.h"

#include <QString>

// The first photo folder n (1..3) that is set and is a leading part of
// folder (character by character, without regard to case); 0 for none.
// Like the folder labels' users expect, /x/Photo also claims /x/Photos2.
int PhotoFolderOwning(const ViewerState& state, const QString& folder);

// The list position of a file name (without regard to case), else of its
// default companion (photo.JPG -> photo_jpg.kvo); 0 when neither is listed.
int FindListedPhoto(const ViewerState& state, const QString& fileName);

// True when an entry of the list is no longer a file of CurrentFolder, or
// CurrentFolder holds a photo file that the list lacks. A photo hidden by
// its companion counts as lacking, so it always calls for a rebuild.
bool PhotoListIsStale(const ViewerState& state);

// Where the strip stands after a rebuild: the remembered photo's new place,
// else the last entry (0 for an empty list).
int PositionAfterRebuild(const ViewerState& state, const QString& rememberedName);

// The folder of a photo path, made absolute ("/" for a photo at the root).
QString FolderOfPhoto(const QString& absolutePhotoPath);
