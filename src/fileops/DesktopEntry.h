#pragma once
// Applications chosen by the user are desktop entries (".desktop" files of
// the user's and the system's applications folders). Their command line is
// split into a program and its arguments by the desktop-entry rules, and the
// photo is put in as one argument, whatever characters its path holds: no
// shell ever sees it.

#include <QString>
#include <QStringList>
#include <optional>

struct DesktopEntry {
    QString Name;   // the entry's name in Japanese when it has one
    QString Exec;   // the command line, its string escapes already undone
    QString Icon;
};

// The [Desktop Entry] group of the file; nothing when it has no Exec line.
std::optional<DesktopEntry> ReadDesktopEntry(const QString& path);

// Splits an Exec value into arguments: blanks separate them, double quotes
// hold one argument in which \" \` \$ and \\ stand for the character. A
// quote left open gives nothing.
std::optional<QStringList> SplitExecLine(const QString& exec);

struct LaunchCommand {
    QString Program;
    QStringList Arguments;
};

// The command that opens file with the entry: %f %F %u %U become the file's
// path (one argument, or the path inside an argument such as
// "--open=%f"), %c the name, %k the entry's path, %i "--icon" and the icon,
// %% a "%"; the obsolete codes go. A command without a file code gets the
// path as its last argument, as the user chose it to open photos.
std::optional<LaunchCommand> CommandForFile(const DesktopEntry& entry, const QString& entryPath,
                                            const QString& file);
