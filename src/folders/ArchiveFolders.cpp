#include "folders/ArchiveFolders.h"

#include "folders/ZipArchive.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"
#include "platform/FileTree.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool isZipName(const QString& path) { return path.toLower().endsWith(u".zip"); }

// The folder part of a member path with its trailing "/" ("" at the top).
QString memberFolderOf(const QString& name) { return name.left(name.lastIndexOf(u'/') + 1); }

// The archive being read, and the archives inside it opened on the way:
// each nested one is extracted into the next numbered folder below
// TempFolder, and the folder of the one before is deleted. The last such
// folder goes with the walk.
class ArchiveWalk {
public:
    explicit ArchiveWalk(const ArchiveContext& context) : context_(context) {}
    ~ArchiveWalk() { DeleteTempTree(intermediate_); }
    ArchiveWalk(const ArchiveWalk&) = delete;
    ArchiveWalk& operator=(const ArchiveWalk&) = delete;

    bool Open(const QString& archive) { return !context_.TempFolder.isEmpty() && zip_.Open(archive); }
    const ZipArchive& Zip() const { return zip_; }

    // An empty numbered folder for the next extraction.
    QString NextTarget()
    {
        const QString target = context_.TempFolder + QStringLiteral("/_") + QString::number(level_);
        DeleteTree(target);  // whatever an earlier run left there
        return QDir().mkpath(target) ? target : QString();
    }

    // The longest leading part of a member path that is a file of the
    // current archive: the nested archive the path goes through.
    QString NestedArchiveOn(QString path) const
    {
        if (path.endsWith(u'/')) path.chop(1);
        for (; !path.isEmpty(); path = path.left(qMax<qsizetype>(path.lastIndexOf(u'/'), 0)))
            if (zip_.FindFile(path)) return path;
        return {};
    }

    // Continues in the nested archive stored as member entry.
    bool Enter(const QString& entry)
    {
        if (level_ > CurrentArchiveLimits().MaxNesting) return false;
        const QString target = NextTarget();
        QString written;
        if (target.isEmpty() || !zip_.Extract(entry, target, written)) {
            DeleteTempTree(target);
            return false;
        }
        const bool opened = zip_.Open(written);
        DeleteTempTree(intermediate_);
        intermediate_ = target;
        ++level_;
        return opened;
    }

private:
    ArchiveContext context_;
    ZipArchive zip_;
    QString intermediate_;
    int level_ = 1;
};

// The archive and member folder of a path, when it leads into a ZIP we read.
bool usableSplit(const ArchiveContext& context, const QString& path, ArchiveSplit& split)
{
    if (!context.UnzipAvailable) return false;
    split = SplitArchivePath(path);
    return !split.Archive.isEmpty() && isZipName(split.Archive);
}

// Opens the top archive; a failed check says so.
bool openChecked(ArchiveWalk& walk, const QString& archive)
{
    if (walk.Open(archive)) return true;
    ShowMessageLines(NotAnArchiveLines(archive));
    return false;
}

// Adds the child a member entry gives a tree node of the folder member:
// its sub-folder (all levels of it) or an archive right inside it.
void addNodeChild(const QString& entry, const QString& member, QStringList& children)
{
    QString rest = entry.mid(member.size());
    if (rest.contains(u'/'))
        rest = rest.left(rest.lastIndexOf(u'/') + 1);
    else if (!isZipName(rest))
        return;
    if (!children.isEmpty() && children.last() == rest) return;
    if (!children.contains(rest)) children << rest;
}

}  // namespace

ArchiveSplit SplitArchivePath(const QString& path)
{
    QString archive = path, member;
    while (archive.endsWith(u'/') && archive.size() > 1) archive.chop(1);
    while (!archive.isEmpty() && !QFileInfo::exists(archive)) {
        const qsizetype slash = archive.lastIndexOf(u'/');
        if (slash < 0 || archive == u"/") return {};
        member = archive.mid(slash + 1) + u'/' + member;
        archive = parentOf(archive);
    }
    if (archive.isEmpty() || QFileInfo(archive).isDir()) return {};
    return {archive, member};
}

QStringList NotAnArchiveLines(const QString& archive)
{
    return {QStringLiteral("ファイル「") + QFileInfo(archive).fileName() +
            QStringLiteral("」は、ZIP圧縮ファイルではないようです。") +
            QStringLiteral("もしくは、ファイルが壊れている可能性があります。")};
}

QStringList ListArchiveFolder(const ArchiveContext& context, const QString& folder)
{
    ArchiveSplit split;
    if (!usableSplit(context, folder, split)) return {};
    ArchiveWalk walk(context);
    if (!walk.Open(split.Archive)) return {};
    QString member = split.Member;
    QStringList names;
    for (;;) {
        QString nested;
        for (const ZipEntry& entry : walk.Zip().Entries()) {
            if (entry.IsFolder() || entry.Link || entry.Unsafe) continue;
            if (memberFolderOf(entry.Name).compare(member, Qt::CaseInsensitive) == 0)
                names << entry.Name.mid(member.size());
            else if (member.startsWith(entry.Name + u'/', Qt::CaseInsensitive)) {
                nested = entry.Name;
                break;
            }
        }
        if (nested.isEmpty()) return names;
        if (!walk.Enter(nested)) return names;
        member = member.mid(nested.size() + 1);
    }
}

ArchiveNodeContents ListArchiveNode(const ArchiveContext& context, const QString& path)
{
    ArchiveNodeContents contents;
    ArchiveSplit split;
    if (!usableSplit(context, path, split)) return contents;
    contents.InsideArchive = !split.Member.isEmpty();
    ArchiveWalk walk(context);
    if (!openChecked(walk, split.Archive)) return contents;
    QString member = split.Member;
    for (;;) {
        bool anyBelow = false;
        for (const ZipEntry& entry : walk.Zip().Entries()) {
            if (entry.Link || entry.Unsafe || !entry.Name.startsWith(member, Qt::CaseInsensitive)) continue;
            anyBelow = true;
            addNodeChild(entry.Name, member, contents.Children);
        }
        if (anyBelow || member.isEmpty()) return contents;
        const QString nested = walk.NestedArchiveOn(member);
        if (nested.isEmpty() || !walk.Enter(nested)) return contents;
        member = member.mid(nested.size() + 1);
    }
}

bool ExtractArchiveMember(const ArchiveContext& context, const QString& path, QString& extracted,
                          QString& extractionFolder)
{
    extracted = path;
    extractionFolder.clear();
    ArchiveSplit split;
    if (!usableSplit(context, parentOf(path), split)) return false;
    ArchiveWalk walk(context);
    if (!openChecked(walk, split.Archive)) return false;
    QString want = split.Member + path.mid(path.lastIndexOf(u'/') + 1);
    while (!walk.Zip().FindFile(want)) {
        const QString nested = walk.NestedArchiveOn(memberFolderOf(want));
        if (nested.isEmpty() || !walk.Enter(nested)) return false;
        want = want.mid(nested.size() + 1);
    }
    const QString target = walk.NextTarget();
    QString written;
    if (target.isEmpty() || !walk.Zip().Extract(want, target, written)) {
        DeleteTempTree(target);
        return false;
    }
    // A companion is read together with its photo.
    QString basePhoto;
    if (IsKvoName(want)) walk.Zip().Extract(KvoToPhotoName(want), target, basePhoto);
    extracted = written;
    extractionFolder = target;
    return true;
}

void DeleteTempTree(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u':')) return;
    DeleteTree(folder);
}

MemberFile::MemberFile(const ArchiveContext& context, const QString& path)
{
    if (QFileInfo(path).isFile()) {
        path_ = path;
        return;
    }
    QString extracted;
    if (ExtractArchiveMember(context, path, extracted, extractionFolder_)) path_ = extracted;
}

MemberFile::~MemberFile() { DeleteTempTree(extractionFolder_); }
