#pragma once
// Writing a file so that a crash or a full disk never leaves it half written:
// the bytes go to a temporary file beside it, which then replaces it.

#include <QByteArray>
#include <QString>

bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

// The same without the direct-write fallback: where no temporary file can be
// made beside it, the file is left as it is and false returned. For files
// that must be written whole or not at all (Kvo files, exported pictures).
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);
