/*
 * Maps a photo name to its Kvo companions and back: "photo.JPG" pairs with "photo_JPG.kvo" and
 * numbered "photo_JPG-001.kvo". It also finds these files whatever their case on disk. Paths are
 * split on '/' and the extension runs from the last '.'. Lookups that miss an exact name fall back
 * to ListingNoCase, which reads the folder by its native byte names and keys each file by its
 * lower-cased name.
 */
#include "kvo/KvoNames.h"

#include "platform/NativeNames.h"

#include <QDir>
#include <QHash>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Without a '/', lastIndexOf gives -1, so this is the whole path and FolderOf is empty.
QString FileNameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }
// The folder with its trailing "/", or empty.
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

// Name without and with its extension (from the last "."); a name without
// "." has an empty extension.
QString WithoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}
QString ExtensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// "photo.JPG" -> "photo_JPG".
QString KvoStem(const QString& photoName)
{
    // A name without a dot, such as "README", gives "README_".
    return WithoutExtension(photoName) + u'_' + ExtensionOf(photoName).mid(1);
}

// 7 gives "007"; numbers of four or more digits are not cut.
QString ThreeDigits(int number) { return QStringLiteral("%1").arg(number, 3, 10, QChar(u'0')); }

// The folder's files by lower-cased name.
// Read by the names' bytes, so a photo named in bytes that are not UTF-8
// (a camera's CP932 names) finds its Kvo files too.
QHash<QString, QString> ListingNoCase(const QString& folder)
{
    QHash<QString, QString> byLowerName;
    // A folder that cannot be opened gives an empty listing.
    DIR* dir = ::opendir(NativeName(folder).constData());
    if (!dir) return byLowerName;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        // Links count as what they point at; a broken one is a file here.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode)) continue;
        // Catches a folder that fstatat could not stat.
        if (entry->d_type == DT_DIR) continue;
        const QString name = NameFromNative(entry->d_name);
        // When two names differ only in case, the one read later replaces the earlier one, and
        // readdir order decides which that is.
        byLowerName.insert(name.toLower(), name);
    }
    ::closedir(dir);
    return byLowerName;
}

}  // namespace

bool IsKvoName(const QString& name)
{
    // Only the file name is looked at, so a dot in a folder name does not count.
    return ExtensionOf(FileNameOf(name)).toLower() == u".kvo";
}

QString KvoToPhotoName(const QString& path)
{
    if (!IsKvoName(path)) return path;
    const QString stem = WithoutExtension(FileNameOf(path));
    // "a/IMG_1_JPG-002.kvo" has the stem "IMG_1_JPG-002", and "JPG-002" after the last underscore
    // gives "a/IMG_1.JPG". A stem without an underscore returns the path unchanged.
    const qsizetype underscore = stem.lastIndexOf(u'_');
    if (underscore < 0) return path;
    const QString rest = stem.mid(underscore + 1);
    const qsizetype dash = rest.lastIndexOf(u'-');
    const QString extension = dash < 0 ? rest : rest.left(dash);
    return FolderOf(path) + stem.left(underscore) + u'.' + extension;
}

QString ExistingBasePhoto(const QString& kvoPath)
{
    const QString photo = KvoToPhotoName(kvoPath);
    const QString folder = FolderOf(photo);
    // A bare name is looked up in "."; the result is empty when no file matches.
    return FindFileNoCase(folder.isEmpty() ? QStringLiteral(".") : folder, FileNameOf(photo));
}

int KvoNumber(const QString& name)
{
    if (!IsKvoName(name)) return 0;
    const QString stem = WithoutExtension(FileNameOf(name));
    const QString rest = stem.mid(stem.lastIndexOf(u'_') + 1);
    const qsizetype dash = rest.lastIndexOf(u'-');
    // The unnumbered "IMG_1_JPG.kvo" has no dash and is 0, as is any name that is not a Kvo file.
    if (dash < 0) return 0;
    // Three digits at most: "-1000" is no number of ours, never row 100.
    const QString digits = rest.mid(dash + 1);
    if (digits.size() > 3) return 0;
    bool ok = false;
    const int number = digits.toInt(&ok);
    // "IMG_1_JPG-012.kvo" gives 12; non-digits or a value above MaxKvoNumber give 0.
    return ok && number >= 0 && number <= MaxKvoNumber ? number : 0;
}

QString KvoFileName(const QString& photoName, int number, bool upperCaseExtension)
{
    QString name = KvoStem(FileNameOf(photoName));
    if (number > 0) name += u'-' + ThreeDigits(number);
    return name + (upperCaseExtension ? QStringLiteral(".KVO") : QStringLiteral(".kvo"));
}

QString FindFileNoCase(const QString& folder, const QString& name)
{
    // The exact name is tried first, so a folder is listed only when the case differs.
    const QString exact = QDir(folder).filePath(name);
    if (IsFileNative(exact)) return exact;
    const QString found = ListingNoCase(folder).value(name.toLower());
    return found.isEmpty() ? QString() : QDir(folder).filePath(found);
}

QStringList CollectKvoFiles(const QString& path)
{
    const QString photo = KvoToPhotoName(path);
    const QString folder = FolderOf(photo);
    // Lower-cased to match the listing keys; the files found keep their case on disk, after the
    // folder with its "/".
    const QString stem = KvoStem(FileNameOf(photo)).toLower();
    const QHash<QString, QString> listing = ListingNoCase(folder.isEmpty() ? "." : folder);
    QStringList found;
    auto probe = [&](const QString& name) {
        const QString actual = listing.value(name);
        if (!actual.isEmpty()) found << folder + actual;
        return !actual.isEmpty();
    };
    probe(stem + QStringLiteral(".kvo"));
    for (int n = 1; n <= MaxKvoNumber; ++n)
        if (!probe(stem + u'-' + ThreeDigits(n) + QStringLiteral(".kvo")) && n == 19) break;
    return found;
}

FileNameLabels FileNameLabelTexts(const QString& name)
{
    const QString fileName = FileNameOf(name);
    FileNameLabels labels;
    labels.Hint = fileName;
    if (!IsKvoName(fileName)) {
        labels.FileNameLbl = WithoutExtension(fileName);
        labels.ExtNameLbl = ExtensionOf(fileName);
        return labels;
    }
    // "IMG_1_JPG-002.kvo" shows "IMG_1" and "JPG-002.kvo"; a non-Kvo "a.jpg" shows "a" and ".jpg".
    labels.FileNameLbl = WithoutExtension(FileNameOf(KvoToPhotoName(fileName)));
    const QString stem = WithoutExtension(fileName);
    const qsizetype underscore = stem.lastIndexOf(u'_');
    const QString part = underscore < 0 ? QString() : stem.mid(underscore + 1);
    labels.ExtNameLbl = part + ExtensionOf(fileName);
    return labels;
}

QString RelocatedKvoPath(const QString& companionPath, const QString& basePhotoName,
                         const QString& pickedPhotoPath)
{
    const QString picked = FileNameOf(pickedPhotoPath);
    // The stem "IMG_1_JPG" is as long as "IMG_1.JPG", so the cut leaves "-002.kvo". A picked
    // "P2.jpeg" then gets "P2_jpeg-002.kvo" in its own folder.
    const QString numbering = FileNameOf(companionPath).mid(FileNameOf(basePhotoName).size());
    return FolderOf(pickedPhotoPath) + KvoStem(picked) + numbering;
}
