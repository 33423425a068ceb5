#pragma once
// Moving a file to the desktop trash by the freedesktop.org trash rules:
// the file goes into files/ of the trash of its own file system, and an info
// file beside it in info/ records where it came from (its path URL-escaped,
// byte for byte) and when, so that a file manager can put it back under its
// exact name.

#include <QByteArray>
#include <QString>

// Moves the file at path (a name of NameFromNative) to the trash; true on
// success. On the home file system that is the home trash
// ($XDG_DATA_HOME/Trash, made when missing); on another it is the trash at
// the top of that file system ($topdir/.Trash/$uid when the administrator
// made .Trash, else $topdir/.Trash-$uid). When no trash can be used,
// nothing moves and the result is false.
bool MoveToTrash(const QString& path);

// The Path= value of an info file: the path's bytes with everything but
// letters, digits, "/" and a few harmless marks written as %XX.
QByteArray TrashInfoPath(const QByteArray& nativePath);

// The path an info file records for path (absolute): relative to the top
// of its file system for a trash there (topDir), absolute for the home
// trash (topDir empty).
QByteArray TrashRecordedPath(const QByteArray& path, const QByteArray& topDir);
