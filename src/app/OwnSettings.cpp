/*
 * Reads and writes the viewer's own key=value file. ToLines writes each flag as 1 or 0, FromLines
 * takes known keys back, and Load and Save wrap them with TextFile.
 */
#include "app/OwnSettings.h"

#include "platform/TextFile.h"

namespace OwnSettingsFile {
namespace {

const QString FollowExifKey = QStringLiteral("ExifOrientation");
const QString ColourKey = QStringLiteral("ColourManagement");

// "0" and "1" only: anything else keeps the value.
void readFlag(const QString& text, bool& flag)
{
    const QString value = text.trimmed();
    if (value == u"1") flag = true;
    else if (value == u"0") flag = false;
}

}  // namespace

QStringList ToLines(const OwnSettings& settings)
{
    return {FollowExifKey + u'=' + (settings.FollowExifOrientation ? u'1' : u'0'),
            ColourKey + u'=' + (settings.ColourManagementOn ? u'1' : u'0')};
}

void FromLines(const QStringList& lines, OwnSettings& settings)
{
    for (const QString& line : lines) {
        // Lines without '=' are skipped; the first '=' splits, and key and value are trimmed, so
        // "ExifOrientation = 1" still sets the flag.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        // A key seen twice takes the later line only if that line reads 0 or 1; unknown keys
        // change nothing.
        if (key == FollowExifKey) readFlag(line.mid(equals + 1), settings.FollowExifOrientation);
        else if (key == ColourKey) readFlag(line.mid(equals + 1), settings.ColourManagementOn);
    }
}

bool Load(const QString& path, OwnSettings& settings)
{
    bool ok = false;
    const QStringList lines = TextFile::ReadLines(path, &ok);
    // When the read fails, settings keep every value they had.
    if (ok) FromLines(lines, settings);
    return ok;
}

bool Save(const QString& path, const OwnSettings& settings)
{
    return TextFile::WriteLines(path, ToLines(settings));
}

}  // namespace OwnSettingsFile
