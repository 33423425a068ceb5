#include "favorites/FavoriteFiles.h"

#include "platform/SafeFile.h"
#include "platform/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <future>
#include <utility>
#include <vector>

namespace FavoriteFiles {

namespace {

QString in(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }
QString pending(const QString& path) { return path + QStringLiteral(".new"); }

// Renames the finished ".new" file over the file, when it is there.
bool finishRename(const QString& path)
{
    const QString from = pending(path);
    if (!QFile::exists(from)) return true;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(path).constData()) == 0;
}

// Keeps the lines beyond the common prefix in the side file; true when
// they were not kept there yet.
bool keepUnpaired(const QString& programFolder, const QStringList& keys, const QStringList& paths)
{
    const qsizetype common = std::min(keys.size(), paths.size());
    QStringList body;
    for (qsizetype i = common; i < keys.size(); ++i) body << KeyFile + u' ' + keys[i];
    for (qsizetype i = common; i < paths.size(); ++i) body << PathFile + u' ' + paths[i];
    const QString sidePath = in(programFolder, UnpairedFile);
    const QStringList existing = TextFile::ReadLines(sidePath);
    // Whole lines only: "a" is not kept by a line "ab".
    const QString kept = u'\n' + existing.join(u'\n') + u'\n';
    if (kept.contains(u'\n' + body.join(u'\n') + u'\n')) return false;
    const QString heading = u'[' + QDateTime::currentDateTime().toString(Qt::ISODate) + u']';
    return TextFile::WriteLines(sidePath, existing + QStringList{heading} + body);
}

}  // namespace

void RecoverWrite(const QString& programFolder)
{
    const QString files[] = {in(programFolder, FolderFile), in(programFolder, KeyFile), in(programFolder, PathFile)};
    const QString mark = in(programFolder, CommitMark);
    if (QFile::exists(mark)) {
        // Every new file was whole before the mark was made: finish.
        bool finished = true;
        for (const QString& file : files) finished = finishRename(file) && finished;
        if (finished) QFile::remove(mark);
        return;
    }
    for (const QString& file : files) QFile::remove(pending(file));
}

Lists Load(const QString& programFolder, LoadReport* report)
{
    RecoverWrite(programFolder);
    Lists lists;
    // A long paths file is read beside the rest (the keys file is about as
    // long); a short one is not worth a thread.
    const QString pathFile = in(programFolder, PathFile);
    constexpr qint64 Long = 1024 * 1024;
    std::future<TextLines> paths;
    if (QFileInfo(pathFile).size() >= Long) paths = std::async(std::launch::async, TextLines::Read, pathFile, nullptr);
    lists.Folders = TextFile::ReadLines(in(programFolder, FolderFile));
    lists.Keys = TextLines::Read(in(programFolder, KeyFile));
    lists.Paths = paths.valid() ? paths.get() : TextLines::Read(pathFile);
    if (lists.Keys.size() != lists.Paths.size()) {
        const qsizetype common = std::min(lists.Keys.size(), lists.Paths.size());
        const bool saved = keepUnpaired(programFolder, lists.Keys.All(), lists.Paths.All());
        if (report) {
            report->UnpairedLines = int(lists.Keys.size() + lists.Paths.size() - 2 * common);
            report->UnpairedSaved = saved;
        }
        lists.Keys.Edit().resize(common);
        lists.Paths.Edit().resize(common);
    }
    return lists;
}

namespace {

// Replaces the named files together: all or, after a kill, none.
bool saveTogether(const QString& programFolder, const std::vector<std::pair<QString, QStringList>>& files)
{
    RecoverWrite(programFolder);  // an earlier cut-off write first
    const QString mark = in(programFolder, CommitMark);
    bool written = true;
    for (const auto& [name, lines] : files)
        written = written && WriteFileWhole(pending(in(programFolder, name)), TextFile::LinesBytes(lines));
    if (!written || !WriteFileWhole(mark, QByteArray())) {
        for (const auto& file : files) QFile::remove(pending(in(programFolder, file.first)));
        return false;
    }
    bool renamed = true;
    for (const auto& file : files) renamed = renamed && finishRename(in(programFolder, file.first));
    // A failed rename leaves the mark: the next load finishes the write.
    if (renamed) QFile::remove(mark);
    return renamed;
}

}  // namespace

// One file goes the same way: a killed write then leaves no temporary file
// behind, and never finishes late over a newer one.
bool SaveFolders(const QString& programFolder, const QStringList& folders)
{
    return saveTogether(programFolder, {{FolderFile, folders}});
}

bool SaveKeys(const QString& programFolder, const QStringList& keys)
{
    return saveTogether(programFolder, {{KeyFile, keys}});
}

bool SavePaths(const QString& programFolder, const QStringList& paths)
{
    return saveTogether(programFolder, {{PathFile, paths}});
}

bool SavePair(const QString& programFolder, const QStringList& keys, const QStringList& paths)
{
    return saveTogether(programFolder, {{KeyFile, keys}, {PathFile, paths}});
}

bool SaveFoldersAndKeys(const QString& programFolder, const QStringList& folders, const QStringList& keys)
{
    return saveTogether(programFolder, {{FolderFile, folders}, {KeyFile, keys}});
}

QStringList UnpairedLinesMessage(int count)
{
    return {QStringLiteral("「%1」と「%2」の行数が合わないため、").arg(KeyFile, PathFile),
            QStringLiteral("対応の取れない%1行を「%2」に保存しました。").arg(count).arg(UnpairedFile),
            QStringLiteral("それ以外のお気に入りはそのまま使えます。")};
}

}  // namespace FavoriteFiles
