#pragma once
// Starting programs and opening files for real: a program detached with its
// argument list, a file or folder with the desktop's default handler.

#include "fileops/OtherApps.h"

class DesktopLauncher : public Launcher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override;
    bool OpenWithDefault(const QString& path) override;
};
