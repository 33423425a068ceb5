#pragma once
// Choices of this viewer that the 54-line settings file has no line for.
// Other copies of the program read that file's layout, so these live in a
// small file of their own beside it, "Kuvolia-opt.dat": one "key=value"
// line per choice. Lines of unknown keys are ignored; a missing file or
// line keeps the start value.

#include <QString>
#include <QStringList>

struct OwnSettings {
    bool FollowExifOrientation = true;  // photos start as the camera held them
    bool ColourManagementOn = true;     // embedded colour profiles are used
};

namespace OwnSettingsFile {

inline constexpr const char* FileName = "Kuvolia-opt.dat";

// Takes every known, well-formed line into settings; false when the file
// could not be read.
bool Load(const QString& path, OwnSettings& settings);
QStringList ToLines(const OwnSettings& settings);
void FromLines(const QStringList& lines, OwnSettings& settings);
// Writes the file (CR LF), replacing it in one step.
bool Save(const QString& path, const OwnSettings& settings);

}  // namespace OwnSettingsFile
