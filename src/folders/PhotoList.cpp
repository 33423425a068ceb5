#include "folders/PhotoList.h"

#include "folders/AppleDouble.h"
#include "folders/CompanionNames.h"
#include "folders/DateKeys.h"
#include "folders/ExtensionList.h"
#include "folders/PhotoOrder.h"
#include "platform/BusyHook.h"
#include "platform/DialogService.h"
#include "platform/NativeNames.h"

#include <QSet>

#include <algorithm>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

PhotoListServices& PhotoListHooks()
{
    static PhotoListServices services;
    return services;
}

namespace {

bool isDirectory(const QString& path)
{
    struct stat info {};
    return ::stat(NativeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString parentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// The archive file a path into an archive starts with: the nearest ancestor
// that exists, when it is a file. Empty for real folders and lost paths.
QString archiveFileOf(const QString& path)
{
    for (QString p = path; !p.isEmpty(); p = parentFolder(p)) {
        struct stat info {};
        if (::stat(NativeName(p).constData(), &info) == 0) return S_ISDIR(info.st_mode) ? QString() : p;
        if (p == u"/") break;
    }
    return {};
}

void clearUsedEntries(ViewerState& s)
{
    for (int i = 1; i <= std::min(s.PhotoCount, ViewerState::MaxPhotos); ++i) {
        PhotoEntry& e = s.PhotoList[i];
        e.Name.clear();
        e.DateKey.clear();
        e.ThumbLoaded = false;
        e.UnreadableMark = false;
        e.ThumbRotation = 0;
        e.ThumbRotationKept = false;
    }
    s.PhotoCount = 0;
}

bool isKvoName(QStringView name) { return name.endsWith(u".kvo", Qt::CaseInsensitive); }

// A photo whose default companion lies beside it is not listed: the
// companion is listed in its place. kvoNames holds the folder's .kvo names
// in lower case.
bool hasCompanion(const QString& name, const QSet<QString>& kvoNames)
{
    return !kvoNames.isEmpty() && kvoNames.contains(DefaultCompanionName(name).toLower());
}

// False (after telling the user) when the list is already full.
bool appendPhoto(ViewerState& s, const QString& name, const QString& dateKey)
{
    if (s.PhotoCount >= ViewerState::MaxPhotos) {
        ShowMessageLines(PhotoListText::TooManyPhotos);
        return false;
    }
    PhotoEntry& e = s.PhotoList[++s.PhotoCount];
    e.Name = name;
    e.DateKey = dateKey;
    e.ThumbLoaded = false;
    return true;
}

struct FoundPhoto {
    QString name;
    time_t modified;
};

// One pass over the folder, in listing order, hidden files included: the
// regular files (links followed) with a photo extension, and the .kvo names
// that may hide their photos. Sockets, devices and broken links are the
// system files of this platform and are left out.
void readFolder(DIR* dir, std::vector<FoundPhoto>& photos, QSet<QString>& kvoNames)
{
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        if (d->d_type == DT_DIR) continue;
        QString name = NameFromNative(d->d_name);
        if (isKvoName(name)) kvoNames.insert(name.toLower());
        if (!PhotoExtensions().ContainsExtensionOf(name)) continue;
        struct stat info {};
        if (::fstatat(fd, d->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
        if (IsAppleDoubleFile(fd, d->d_name)) continue;
        photos.push_back({std::move(name), info.st_mtime});
    }
}

void listRealFolder(ViewerState& s)
{
    DIR* dir = ::opendir(NativeName(s.CurrentFolder).constData());
    if (!dir) return;  // unreadable: the list stays empty
    std::vector<FoundPhoto> photos;
    QSet<QString> kvoNames;
    readFolder(dir, photos, kvoNames);
    ::closedir(dir);
    for (const FoundPhoto& photo : photos) {
        if (hasCompanion(photo.name, kvoNames)) continue;
        if (!appendPhoto(s, photo.name, FileDateKeyFromTime(photo.modified))) break;
    }
}

void listArchiveFolder(ViewerState& s)
{
    const QString archive = archiveFileOf(s.CurrentFolder);
    if (!s.UnzipAvailable || !archive.toLower().endsWith(u".zip")) return;
    if (!PhotoListHooks().ListArchiveFolder) return;
    const QStringList names = PhotoListHooks().ListArchiveFolder(s.CurrentFolder);
    QSet<QString> kvoNames;
    for (const QString& name : names)
        if (isKvoName(name)) kvoNames.insert(name.toLower());
    for (const QString& name : names) {
        if (!PhotoExtensions().ContainsExtensionOf(name) || hasCompanion(name, kvoNames)) continue;
        if (!appendPhoto(s, name, DateKeys::NoFileDate)) break;
    }
}

void refindDisplayedPhoto(ViewerState& s)
{
    if (s.DisplayedPhoto.isEmpty() || s.CurrentFolder != s.DisplayedFolder) return;
    s.DisplayedIndex = 0;
    for (int i = 1; i <= s.PhotoCount; ++i) {
        if (s.PhotoList[i].Name.compare(s.DisplayedPhoto, Qt::CaseInsensitive) == 0) {
            s.DisplayedIndex = i;
            return;
        }
    }
}

void pointFolderWatcher(ViewerState& s)
{
    if (PhotoListHooks().WatchFolder) PhotoListHooks().WatchFolder(FolderWatchTarget(s));
    s.FolderWatchActive = true;
}

}  // namespace

QString FolderWatchTarget(const ViewerState& s)
{
    const bool photoFolder = s.PhotoFolderNo >= 1 && s.PhotoFolderNo <= 3;
    QString target = photoFolder ? s.PhotoFolderPath[s.PhotoFolderNo] : s.CurrentFolder;
    // A whole drive is not watched: only the listed folder.
    if (target.endsWith(u':') || target == u"/") target = s.CurrentFolder;
    if (isDirectory(target)) return target;
    const QString archive = archiveFileOf(target);
    return archive.isEmpty() ? QString() : parentFolder(archive);
}

void BuildPhotoList(ViewerState& s)
{
    clearUsedEntries(s);
    pointFolderWatcher(s);
    if (s.CurrentFolder.isEmpty()) return;
    {
        const BusyScope busy(!s.SlideshowRunning);
        if (isDirectory(s.CurrentFolder))
            listRealFolder(s);
        else
            listArchiveFolder(s);
        SortPhotoList(s);
    }
    s.CurrentPhoto = s.StripDirection == 1 ? 1 : s.PhotoCount;
    // Also for lists too short to sort, so DisplayedIndex never points past them.
    refindDisplayedPhoto(s);
}

void SortPhotoList(ViewerState& s)
{
    if (s.PhotoCount < 2) return;
    std::optional<ExifDateReader> exif;
    if (s.SortOrder == 3) exif.emplace(s.CurrentFolder);
    std::vector<PhotoSortItem> items(size_t(s.PhotoCount));
    for (int i = 0; i < s.PhotoCount; ++i) {
        const PhotoEntry& e = s.PhotoList[i + 1];
        items[size_t(i)] = {e.Name, e.DateKey, exif ? exif->Key(e.Name) : QString()};
    }
    const std::vector<int> order = PhotoDisplayOrder(items, s.SortOrder, s.StripDirection);
    // Whole entries move, so each entry's fields and thumbnail stay together.
    std::vector<PhotoEntry> sorted(order.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = std::move(s.PhotoList[size_t(order[i]) + 1]);
    for (size_t i = 0; i < sorted.size(); ++i) s.PhotoList[i + 1] = std::move(sorted[i]);
}
