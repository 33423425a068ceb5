#pragma once
// Renaming and moving single files without ever overwriting one and without
// leaving half a file behind. A move within one file system is a rename; a
// move to another file system copies to a hidden temporary file beside the
// destination, checks that the whole file arrived, publishes it under its
// name and only then removes the source.

#include <QString>

// Gives from the name to, refusing when any file already has that name.
// Never copies: false across file systems.
bool RenameNoReplace(const QString& from, const QString& to);

// Copies from to to (which must not exist): the copy is complete, synced and
// of the source's size before it gets its name; its modification time is the
// source's and it is writable by its owner (a copy from a read-only medium
// stays editable). On failure nothing is left at to or beside it.
// durable: the bytes are on the disk before the name is given, for a copy
// whose source is deleted next; a copy that leaves its source in place
// may skip that wait.
bool CopyFileVerified(const QString& from, const QString& to, bool durable = true);

// Waits until everything written to the file system that holds folder is on
// the disk: one wait after a run of copies made without their own.
bool FlushFileSystem(const QString& folder);

struct MoveOutcome {
    bool Moved = false;          // the file is at the destination
    bool SourceRemoved = false;  // and no longer at the source
};
// Moves from to to (which must not exist): a rename on one file system,
// else CopyFileVerified and then the removal of the source. A source in a
// folder that may not be changed is copied too. When the source cannot be
// removed after a good copy, both files stay (SourceRemoved false).
MoveOutcome MoveFileNoReplace(const QString& from, const QString& to);

// For replacing a file only once its successor is whole: copies from to a
// hidden temporary file in the folder of to (which may exist) and returns
// its path, or empty, with nothing left behind, when the copy failed.
QString StageCopy(const QString& from, const QString& to, bool durable = true);
// StageCopy for a move: on one file system the source itself takes the
// temporary name (renamed set; no space needed), else it is copied.
QString StageMove(const QString& from, const QString& to, bool& renamed);
