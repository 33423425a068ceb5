#pragma once
// File names are bytes on Linux, and a card written by another system may
// hold names that are not UTF-8 (CP932 ones from Japanese cameras). Qt's
// own decoding turns such bytes into U+FFFD and can never give them back,
// so the program names files through these functions instead: a byte that
// is no part of valid UTF-8 is kept as the lone surrogate U+DC80 + (byte -
// 0x80), which valid UTF-8 never decodes to, and comes back as the byte.
// Qt's file classes cannot open such a name; the POSIX calls given
// NativeName can.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The name (or path) of native bytes, every byte kept.
QString NameFromNative(QByteArrayView bytes);
// The native bytes of a name made by NameFromNative (or of any text).
QByteArray NativeName(const QString& name);
// Whether the name holds bytes that are not UTF-8.
bool HasRawBytes(const QString& name);
// The name as shown: a name that is not UTF-8 is read as CP932 when it
// makes CP932 text, else its stray bytes show as U+FFFD.
QString DisplayName(const QString& name);
// Whether the path names something (links followed), asked by its bytes.
bool ExistsNative(const QString& path);
// Whether the path names a file, not a folder (links followed).
bool IsFileNative(const QString& path);
