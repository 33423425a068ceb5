#pragma once
// Handing the displayed photo to other programs: the three applications of
// the user's choice, a new window of this program, the desktop's default
// program for the file, and the selected folder in the file manager.
// Programs are started detached with their arguments as a list.

#include <QString>
#include <QStringList>
#include <functional>

struct ViewerState;

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
    // The desktop's default handler for a file or folder.
    virtual bool OpenWithDefault(const QString& path) = 0;
};

// The name of the file to hand over for path (a displayed file): a Kvo file
// offers its base photo after a question; a file that does not exist (an
// archive member, a photo moved away) is refused with a message. Empty when
// nothing is to be handed over.
QString FileForOtherSoftware(const QString& path);

// Application slot n (1..3). runSettings shows the settings dialog when the
// slot is empty.
void OpenInApplication(ViewerState& state, int n, const std::function<void()>& runSettings, Launcher& launcher);
// A second window of this program with the displayed file (a Kvo file as it is).
void OpenInNewWindow(ViewerState& state, const QString& program, const std::function<void()>& saveSettings,
                     Launcher& launcher);
// The desktop's default program for the displayed photo.
void OpenInDefaultProgram(ViewerState& state, Launcher& launcher);
// The folder the folder button opens: CurrentFolder (the desktop when none),
// or the folder holding the archive for a path into one; empty when none.
QString ExplorerFolder(const ViewerState& state);

// What a person knows an application by: the entry's name (in Japanese
// when it has one), else its file name without ".desktop".
QString ApplicationName(const QString& entryPath);
// The menu caption of application slot n.
QString ApplicationCaption(const QString& entryPath, int n);

// Opens a page or a folder with the desktop's default program, saying so
// when nothing could be started (no browser, no file manager).
bool OpenPageOrSay(Launcher& launcher, const QString& path);
bool OpenFolderOrSay(Launcher& launcher, const QString& folder);
