#pragma once
// Every persisted choice of the viewer, with its start value (the value of a
// first run), and the 54-line settings file "Kuvolia-ini.dat" that holds them.

#include <QString>
#include <array>
#include <cstdint>

struct Settings {
    static constexpr int LineCount = 54;
    static constexpr int CameraNameMaxBytes = 30;

    int WindowLeft = 0;
    int WindowTop = 0;
    std::array<QString, 4> PhotoFolderPath;  // 1-based; [0] unused
    uint8_t SortOrder = 1;                   // 1 name, 2 file date, 3 Exif date
    uint8_t WindowSizeMode = 3;
    int CustomViewWidth = 0;
    int CustomViewHeight = 0;
    std::array<QString, 4> ExternalAppPath;
    uint8_t SaveFormat = 1;                  // 1 JPEG, 2 BMP, 3 Kvo file
    uint8_t JpegQualityStep = 8;
    uint8_t SaveKeepExif = 1;
    uint8_t UpperCaseExtension = 0;
    std::array<QString, 4> CameraName;
    std::array<QString, 4> CameraFolder;
    uint8_t TransferLockedPhotos = 0;
    uint8_t TransferMovies = 1;
    uint8_t TransferMakeDateFolders = 1;
    QString CachePruneMonth = QStringLiteral("000000");
    int GlobalSharpness = 12;
    int QualityMode = 0;                     // 0 high quality, 1 fast
    int HistogramAuto = 0;
    int CommentDisplay = 1;
    int CommentPosition = 1;
    QString ReservedLine38 = QStringLiteral("0");  // carried through unchanged
    uint8_t SaveWithComment = 1;
    int StripDirection = 1;                  // +1 left to right, -1 right to left
    int SlideIntervalSeconds = 5;
    int SlideFreeSeconds = 1;
    int SlideRepeat = 0;
    int SlideNextFolder = 1;
    int SlideEffect = 2;
    int StarSandSpeed = 2;
    int PageDirection = 0;
    int PageSpeed = 3;
    int FadeMode = 0;
    int FadeSpeed = 2;
    uint8_t SaveWholePhoto = 0;
    int GlobalEffect = 1;                    // 0 normal, 1 chrome, 2 sepia, 3 black-and-white
    uint8_t FavoritesSortKey = 1;
    int FavoritesSortAscending = 1;
};

namespace SettingsFile {

inline constexpr const char* FileName = "Kuvolia-ini.dat";

// Takes every well-formed line of the file into settings. A missing line, or
// a number that does not read as one, keeps the value already in settings.
// Returns false when the file could not be read.
bool Load(const QString& path, Settings& settings);
// The 54 lines as written, without line ends.
QStringList ToLines(const Settings& settings);
void FromLines(const QStringList& lines, Settings& settings);
// Writes all 54 lines (CR LF), replacing the file in one step.
bool Save(const QString& path, const Settings& settings);

}  // namespace SettingsFile
