#pragma once
// Names of Kvo files, the companion files that hold how a photo is shown:
// photo.jpg has photo_jpg.kvo (its default file) and photo_jpg-001.kvo ...
// photo_jpg-999.kvo. Names compare without regard to case, and a companion
// is found whatever the case of its name on disk.

#include <QString>
#include <QStringList>

inline constexpr int MaxKvoNumber = 999;

// True when the lower-cased extension of the name (or path) is ".kvo".
bool IsKvoName(const QString& name);

// The base photo of a Kvo file: "dir/IMG_0001_JPG-002.kvo" gives
// "dir/IMG_0001.JPG" (the last "_" separates name and extension). A path
// that is not a Kvo file, or a Kvo name without "_", comes back unchanged.
QString KvoToPhotoName(const QString& path);

// The existing base photo of a Kvo file, found whatever the case of its
// name on disk; empty when it does not exist.
QString ExistingBasePhoto(const QString& kvoPath);

// 0 for the default file and for any other file, else 1..999.
int KvoNumber(const QString& name);

// The Kvo file name of a photo, its extension's letter case kept:
// ("photo.JPG", 0) gives "photo_JPG.kvo", ("photo.JPG", 42, true) "photo_JPG-042.KVO".
QString KvoFileName(const QString& photoName, int number, bool upperCaseExtension = false);

// The path of the file named name in folder, whatever the case of its name
// on disk (the exact name first); empty when there is none.
QString FindFileNoCase(const QString& folder, const QString& name);

// The existing Kvo files of a photo (path is the photo or one of its Kvo
// files): full paths, the default file first, then the numbered ones in
// ascending order. Probing stops at the first gap at number 19, so numbers
// above 19 are found only when 19 exists.
QStringList CollectKvoFiles(const QString& path);

// The texts of the two file-name labels of the information panel: the name
// and its extension part ("photo" and "jpg-002.kvo" for photo_jpg-002.kvo).
struct FileNameLabels {
    QString FileNameLbl;
    QString ExtNameLbl;
    QString Hint;  // the full file name, for both labels
};
FileNameLabels FileNameLabelTexts(const QString& name);

// Where a companion of a missing photo goes when the user points at the
// photo's new place: the picked photo's path without extension, "_", its
// extension (case kept), then the companion's numbering part ("-002.kvo").
QString RelocatedKvoPath(const QString& companionPath, const QString& basePhotoName,
                         const QString& pickedPhotoPath);
