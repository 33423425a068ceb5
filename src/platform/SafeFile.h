#pragma once
// Writing a file so that a crash or a full disk never leaves it half written:
// the bytes go to a temporary file beside it, which then replaces it.

#include <QByteArray>
#include <QString>

bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
