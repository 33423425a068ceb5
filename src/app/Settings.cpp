/*
 * Maps each of the 54 settings-file lines to a Settings field through a table of Line entries in
 * file order; each entry pairs a writer that formats its field and a reader that parses it back.
 * ToLines runs every writer; FromLines runs readers only for lines the file has, up to 54, so a
 * short file leaves later fields as they were and extra lines are ignored.
 */
#include "app/Settings.h"

#include "platform/TextFile.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace SettingsFile {
namespace {

// One line of the file: how to write the value and how to take it back.
struct Line {
    std::function<QString(const Settings&)> write;
    std::function<void(Settings&, const QString&)> read;
};

// Base 10 after trimming; a failed parse leaves value unchanged, so a bad number keeps the
// previous setting.
bool ParseInt(const QString& text, int& value)
{
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok, 10);
    if (ok) value = parsed;
    return ok;
}

// A pointer to member lets one helper serve every int field.
Line IntLine(int Settings::*field)
{
    return {[field](const Settings& s) { return QString::number(s.*field); },
            [field](Settings& s, const QString& t) { ParseInt(t, s.*field); }};
}

// Byte settings keep only the low 8 bits of the number read.
Line ByteLine(uint8_t Settings::*field)
{
    return {[field](const Settings& s) { return QString::number(s.*field); },
            [field](Settings& s, const QString& t) {
                // Example: 300 stores 300 & 0xFF = 44; -1 stores 255.
                int value;
                if (ParseInt(t, value)) s.*field = uint8_t(value & 0xFF);
            }};
}

Line StringLine(QString Settings::*field)
{
    return {[field](const Settings& s) { return s.*field; },
            [field](Settings& s, const QString& t) { s.*field = t; }};
}

// n picks one slot of a 1-based array (slot 0 has no line); with maxBytes set, the text read
// passes through CutToCp932Bytes with that limit, as the camera names do with 30.
Line ArrayLine(std::array<QString, 4> Settings::*field, int n, int maxBytes = -1)
{
    return {[field, n](const Settings& s) { return (s.*field)[n]; },
            [field, n, maxBytes](Settings& s, const QString& t) {
                (s.*field)[n] = maxBytes < 0 ? t : TextFile::CutToCp932Bytes(t, maxBytes);
            }};
}

// Writes an empty line and ignores what is read, holding every later field at its line.
Line Reserved()
{
    return {[](const Settings&) { return QString(); }, [](Settings&, const QString&) {}};
}

const std::vector<Line>& Lines()
{
    // Built once on first use; moving an entry shifts every later field's line.
    static const std::vector<Line> lines = [] {
        const int camera = Settings::CameraNameMaxBytes;
        std::vector<Line> l = {
            IntLine(&Settings::WindowLeft), IntLine(&Settings::WindowTop),
            ArrayLine(&Settings::PhotoFolderPath, 1), ArrayLine(&Settings::PhotoFolderPath, 2),
            ArrayLine(&Settings::PhotoFolderPath, 3), ByteLine(&Settings::SortOrder),
            ByteLine(&Settings::WindowSizeMode), IntLine(&Settings::CustomViewWidth),
            IntLine(&Settings::CustomViewHeight), Reserved(),
            ArrayLine(&Settings::ExternalAppPath, 1), ArrayLine(&Settings::ExternalAppPath, 2),
            ArrayLine(&Settings::ExternalAppPath, 3), Reserved(), Reserved(), Reserved(),
            Reserved(), Reserved(), ByteLine(&Settings::SaveFormat),
            ByteLine(&Settings::JpegQualityStep), ByteLine(&Settings::SaveKeepExif),
            ByteLine(&Settings::UpperCaseExtension), ArrayLine(&Settings::CameraName, 1, camera),
            ArrayLine(&Settings::CameraName, 2, camera), ArrayLine(&Settings::CameraName, 3, camera),
            ArrayLine(&Settings::CameraFolder, 1), ArrayLine(&Settings::CameraFolder, 2),
            ArrayLine(&Settings::CameraFolder, 3), ByteLine(&Settings::TransferLockedPhotos),
            ByteLine(&Settings::TransferMovies), ByteLine(&Settings::TransferMakeDateFolders),
            StringLine(&Settings::CachePruneMonth), IntLine(&Settings::GlobalSharpness),
            IntLine(&Settings::QualityMode), IntLine(&Settings::HistogramAuto),
            IntLine(&Settings::CommentDisplay), IntLine(&Settings::CommentPosition),
            StringLine(&Settings::ReservedLine38), ByteLine(&Settings::SaveWithComment),
            IntLine(&Settings::StripDirection), IntLine(&Settings::SlideIntervalSeconds),
            IntLine(&Settings::SlideFreeSeconds), IntLine(&Settings::SlideRepeat),
            IntLine(&Settings::SlideNextFolder), IntLine(&Settings::SlideEffect),
            IntLine(&Settings::StarSandSpeed), IntLine(&Settings::PageDirection),
            IntLine(&Settings::PageSpeed), IntLine(&Settings::FadeMode),
            IntLine(&Settings::FadeSpeed), ByteLine(&Settings::SaveWholePhoto),
            IntLine(&Settings::GlobalEffect), ByteLine(&Settings::FavoritesSortKey),
            IntLine(&Settings::FavoritesSortAscending),
        };
        // Debug builds check the table has exactly LineCount entries; release builds skip it.
        Q_ASSERT(int(l.size()) == Settings::LineCount);
        return l;
    }();
    return lines;
}

}  // namespace

QStringList ToLines(const Settings& settings)
{
    QStringList out;
    for (const Line& line : Lines()) out << line.write(settings);
    return out;
}

void FromLines(const QStringList& lines, Settings& settings)
{
    // Example: a 40-line file fills the first 40 fields and keeps the last 14; a 60-line file
    // reads 54.
    const int count = std::min<int>(lines.size(), Settings::LineCount);
    for (int i = 0; i < count; ++i) Lines()[i].read(settings, lines[i]);
}

bool Load(const QString& path, Settings& settings)
{
    bool ok = false;
    const QStringList lines = TextFile::ReadLines(path, &ok);
    if (ok) FromLines(lines, settings);
    return ok;
}

bool Save(const QString& path, const Settings& settings)
{
    return TextFile::WriteLines(path, ToLines(settings));
}

}  // namespace SettingsFile
