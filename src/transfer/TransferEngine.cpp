#include "transfer/TransferEngine.h"

#include "app/ViewerState.h"
#include "fileops/PhotoFiles.h"
#include "folders/DateKeys.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"
#include "platform/FileMove.h"
#include "platform/NativeNames.h"
#include "transfer/TransferRules.h"

#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Transfer {

namespace {

// The files of a card may be named in bytes that are not UTF-8: they are
// looked at through their native names, never through Qt's file classes.
bool statOf(const QString& path, struct stat& info) { return ::lstat(NativeName(path).constData(), &info) == 0; }

bool isFolderAt(const QString& path)
{
    struct stat info {};
    return statOf(path, info) && S_ISDIR(info.st_mode);
}

bool isFileAt(const QString& path)
{
    struct stat info {};
    return statOf(path, info) && !S_ISDIR(info.st_mode);
}

bool removeFile(const QString& path) { return ::unlink(NativeName(path).constData()) == 0; }

// Whether the destination's file system takes the name at all (a card in
// FAT refuses bytes its character set lacks). Tried only after a failed
// copy, where nothing has the name yet.
bool nameAccepted(const QString& path)
{
    const QByteArray native = NativeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(native.constData());
        return true;
    }
    return errno != EILSEQ && errno != EINVAL && errno != ENAMETOOLONG;
}

bool sourceReadable(const QString& path)
{
    const int fd = ::open(NativeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char byte;
    const bool read = ::read(fd, &byte, 1) >= 0;
    ::close(fd);
    return read;
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Lower-cased name -> name of the files (and links) in a folder; folders
// are no file a transfer could replace.
QHash<QString, QString> filesByLowerName(const QString& folder)
{
    QHash<QString, QString> names;
    DIR* dir = ::opendir(NativeName(folder).constData());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode))
            continue;
        const QString name = NameFromNative(entry->d_name);
        names.insert(name.toLower(), name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

FileCopy::Result FileCopy::Run() const
{
    Result result = Copy();
    // A card pulled out takes its folder along: that stops the run.
    if (!result.Copied && isFolderAt(QFileInfo(From).path()))
        result.FileAtFault = !sourceReadable(From) || !nameAccepted(To);
    return result;
}

FileCopy::Result FileCopy::Copy() const
{
    if (!Replaced.isEmpty()) {
        bool renamed = false;
        const QString staged = Move ? StageMove(From, To, renamed) : StageCopy(From, To, false);
        Result result;
        result.Copied = !staged.isEmpty();
        result.SourceRemoved = renamed;
        result.Staged = staged;
        return result;
    }
    Result result;
    if (!Move) {
        // The source stays where it is: no need to wait for the disk.
        result.Copied = CopyFileVerified(From, To, false);
        return result;
    }
    const MoveOutcome moved = MoveFileNoReplace(From, To);
    result.Copied = moved.Moved;
    result.SourceRemoved = moved.SourceRemoved;
    // A source that cannot be taken away (a read-only folder) is still copied.
    struct stat info {};
    if (!moved.Moved) result.Copied = isFileAt(From) && !statOf(To, info) && CopyFileVerified(From, To);
    return result;
}

QStringList OverwriteQuestionLines(const QString& name, Mode mode)
{
    QStringList lines{QStringLiteral("転送先に、すでに同じファイル名"), QStringLiteral("「") + DisplayName(name) + QStringLiteral("」"),
                      QStringLiteral("があります。上書きしますか？")};
    if (mode != Mode::ToCamera) lines << QStringLiteral("（※元ファイルは、ごみ箱に移動されます）");
    return lines;
}

QStringList OverwriteChoices()
{
    return {QStringLiteral("いいえ"), QStringLiteral("上書き"), QStringLiteral("全ていいえ"),
            QStringLiteral("全て上書き")};
}

QStringList CopyFailedLines()
{
    return {QStringLiteral("ハード的なエラーが出たため"), QStringLiteral("ファイルをコピーできませんでした。"),
            QStringLiteral("（容量オーバーなどが考えられます）")};
}

QStringList UnhandledLines(const QStringList& names)
{
    QStringList lines{QStringLiteral("次のファイルは、読み込めないか、転送先で使えない名前のため"),
                      QStringLiteral("転送できませんでした。")};
    for (const QString& name : names.mid(0, 10)) lines << QStringLiteral("「") + DisplayName(name) + QStringLiteral("」");
    if (names.size() > 10) lines << QStringLiteral("（ほか%1個）").arg(names.size() - 10);
    return lines;
}

QStringList TrashFailedLines()
{
    return {QStringLiteral("ハード的なエラーが出たため"), QStringLiteral("ファイルをコピーできませんでした。")};
}

Engine::Engine(ViewerState& state, Mode mode, const QString& sourceFolder, const QString& destinationFolder)
    : RunMode(mode), SourceFolder(sourceFolder), DestinationFolder(destinationFolder), s_(state)
{
}

void Engine::Start()
{
    lockedToo_ = s_.TransferLockedPhotos == 1;
    movies_ = s_.TransferMovies == 1;
    dateFolders_ = s_.TransferMakeDateFolders == 1;
    Files = ListAdmittedFiles(SourceFolder, movies_);
    Total = Remaining = int(Files.size());
    Cancel = false;
    OverwriteAnswer = 0;
    FirstFile.clear();
    FirstKey.clear();
    Unhandled.clear();
    taken_.clear();
    madeFolders_.clear();
}

QString Engine::CurrentName() const
{
    const int index = Total - Remaining;
    return index >= 0 && index < Files.size() ? Files[index] : QString();
}

bool Engine::DateFolders() const { return dateFolders_ && RunMode != Mode::ToCamera; }

QString Engine::TargetFolder(const QString& source)
{
    if (!DateFolders()) return DestinationFolder;
    const QString name = DateFolderName(source);
    const QString folder = joined(DestinationFolder, name);
    // One level only: the destination folder itself is not made.
    if (!isFolderAt(folder) && ::mkdir(NativeName(folder).constData(), 0777) == 0) {
        s_.IgnoreNextFolderChange = true;
        madeFolders_ << folder;
    }
    return folder;
}

QString Engine::TakenName(const QString& folder, const QString& name)
{
    if (isFileAt(joined(folder, name))) return name;
    auto it = taken_.find(folder);
    if (it == taken_.end()) it = taken_.insert(folder, filesByLowerName(folder));
    return it->value(name.toLower());
}

bool Engine::TargetTaken(const QString& folder, const QString& name) { return !TakenName(folder, name).isEmpty(); }

int Engine::Ask(const QString& name)
{
    if (OverwriteAnswer == 2) return AnswerOverwrite;
    if (OverwriteAnswer == 1) return AnswerNo;
    const int answer = AskChoice(OverwriteQuestionLines(name, RunMode), OverwriteChoices());
    if (AfterQuestion) AfterQuestion();
    if (answer == AnswerOverwriteAll) OverwriteAnswer = 2;
    if (answer == AnswerNoToAll) OverwriteAnswer = 1;
    return answer == AnswerOverwriteAll ? AnswerOverwrite : answer;
}

Engine::Step Engine::BeginFile()
{
    if (Finished()) return {};
    const QString name = CurrentName();
    const QString source = joined(SourceFolder, name);
    if (!lockedToo_ && IsLockedFile(source)) {
        SkipCurrent();
        return {StepKind::Skipped, {}};
    }
    const QString folder = TargetFolder(source);
    const QString existing = TakenName(folder, name);
    if (!existing.isEmpty()) {
        if (Ask(name) != AnswerOverwrite) {
            SkipCurrent();
            return {StepKind::Skipped, {}};
        }
        // The old file stays until the new one is whole beside it.
        return {StepKind::Copy, {source, joined(folder, name), RunMode == Mode::SortByDate, joined(folder, existing)}};
    }
    return {StepKind::Copy, {source, joined(folder, name), RunMode == Mode::SortByDate, {}}};
}

void Engine::Fail(const QStringList& lines)
{
    Cancel = true;
    for (const QString& folder : std::as_const(madeFolders_))
        if (::rmdir(NativeName(folder).constData()) == 0) taken_.remove(folder);  // only when nothing is in it
    madeFolders_.clear();
    ShowMessageLines(lines);
}

// A replacing copy staged beside the old file: the old file goes to the
// trash and the new one takes its name. When the old file cannot go, the
// staged copy goes instead and the source is as it was.
bool Engine::PutInPlace(const FileCopy& copy, FileCopy::Result& result)
{
    const int cacheOwner = RunMode == Mode::ToCamera ? 0 : s_.PhotoFolderNo;
    const auto undoStaging = [&] {
        // A staged source goes back; a staged copy goes. A source that cannot
        // go back keeps its temporary name rather than be lost.
        if (result.SourceRemoved) RenameNoReplace(result.Staged, copy.From);
        else removeFile(result.Staged);
    };
    if (!RecycleFile(s_, cacheOwner, copy.Replaced)) {
        undoStaging();
        Total = 0;
        Fail(TrashFailedLines());
        return false;
    }
    if (!RenameNoReplace(result.Staged, copy.To)) {
        undoStaging();
        Fail(CopyFailedLines());
        return false;
    }
    if (copy.Move && !result.SourceRemoved) result.SourceRemoved = removeFile(copy.From);
    return true;
}

void Engine::FinishFile(const FileCopy& copy, const FileCopy::Result& done)
{
    if (!done.Copied && done.FileAtFault) {
        Unhandled << QFileInfo(copy.From).fileName();
        --Remaining;
        return;
    }
    if (!done.Copied) return Fail(CopyFailedLines());
    FileCopy::Result result = done;
    if (!copy.Replaced.isEmpty() && !PutInPlace(copy, result)) return;
    s_.IgnoreNextFolderChange = true;
    const QFileInfo target(copy.To);
    const auto it = taken_.find(target.path());
    if (it != taken_.end()) it->insert(target.fileName().toLower(), target.fileName());
    if (copy.Move) CarryCompanions(copy, result.SourceRemoved);
    if (RunMode != Mode::ToCamera) NoteFirstFile(copy.To);
    --Remaining;
}

void Engine::CarryCompanions(const FileCopy& copy, bool sourceRemoved)
{
    if (s_.PhotoFolderNo > 0) CarryCacheFiles(s_, s_.PhotoFolderNo, copy.From, copy.To, sourceRemoved);
    const QString photoName = QFileInfo(copy.From).fileName();
    for (const QString& kvo : CollectKvoFiles(copy.From))
        MoveFileWithCache(s_, s_.PhotoFolderNo, kvo, RelocatedKvoPath(kvo, photoName, copy.To), false);
}

void Engine::NoteFirstFile(const QString& copied)
{
    const QString name = QFileInfo(copied).fileName();
    const bool movie = IsMovieName(name);
    if (!DateFolders() && s_.SortOrder == 1) {
        if (FirstFile.isEmpty() || (name < FirstFile && !movie)) FirstFile = name;
        return;
    }
    const QString key = FileDateKey(copied);
    if (FirstKey.isEmpty() || (key < FirstKey && !movie)) {
        FirstFile = DateFolders() ? copied : name;
        FirstKey = key;
    }
}

bool Engine::Tick()
{
    if (Finished()) return false;
    const Step step = BeginFile();
    if (step.Kind == StepKind::Copy) FinishFile(step.Copy, step.Copy.Run());
    return !Finished();
}

void Engine::RunAll()
{
    while (Tick()) {
    }
    ReportUnhandled();
}

void Engine::ReportUnhandled()
{
    if (!Unhandled.isEmpty()) ShowMessageLines(UnhandledLines(Unhandled));
    Unhandled.clear();
}

}  // namespace Transfer
