/*
 * Test doubles and file helpers. ScriptedDialogs replays queued answers and paths and logs every
 * dialog's lines. TempFolder and the free functions write and read files under self-deleting
 * folders. FileSizeLimit caps how large any file of the process may grow while it lives, and
 * UseProgramFolder points the code under test at temporary folders through environment variables.
 */
#include "support/Fixtures.h"

#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

void ScriptedDialogs::ShowMessageLines(const QStringList& lines) { shown << lines; }

// Each call takes the front answer. Once the queue is empty, every further confirmation returns 2.
int ScriptedDialogs::AskConfirm(const QStringList& lines)
{
    shown << lines;
    if (answers.empty()) return 2;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

// The lines are logged in both defaultNo and shown, and the answer comes from the same queue as
// AskConfirm, so the order of all questions decides which answer each one gets.
int ScriptedDialogs::AskConfirmDefaultNo(const QStringList& lines)
{
    defaultNo << lines;
    return AskConfirm(lines);
}

// Shares the answers queue with AskConfirm. The choice labels are ignored, and an empty queue
// gives 0.
int ScriptedDialogs::AskChoice(const QStringList& lines, const QStringList&)
{
    shown << lines;
    if (answers.empty()) return 0;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

// The folder, open and save dialogs share one queue and return an empty string once it runs out.
static QString NextPath(std::deque<QString>& paths)
{
    if (paths.empty()) return {};
    QString p = paths.front();
    paths.pop_front();
    return p;
}

QString ScriptedDialogs::BrowseFolder(const QString&, const QString&) { return NextPath(paths); }
QString ScriptedDialogs::OpenFileName(const QString&, const QString&, const QString&) { return NextPath(paths); }
QString ScriptedDialogs::SaveFileName(const QString&, const QString&, const QString&) { return NextPath(paths); }

TempFolder::TempFolder() { dir_.setAutoRemove(true); }

// Parent folders are made first. The path is returned even when opening fails, so a failed write
// only shows up as a missing file.
QString TempFolder::write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// A missing or unreadable file yields the same empty array as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Past the limit the kernel sends SIGXFSZ, which would end the test
    // program; ignored, the write returns EFBIG instead.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // The old limits are kept for the destructor. Failing to read or set them aborts the whole
    // test program.
    if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) std::abort();
    rlimit limit = old_;
    // The soft limit may not exceed the hard one, so a request above the hard cap is lowered to
    // the cap.
    limit.rlim_cur = std::min(bytes, old_.rlim_max);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
}

// The limit is restored before the handler, so no write under the cap can raise SIGXFSZ once the
// old handler is back.
FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

// Only code that reads these variables after this call sees the temporary folders. The settings
// file is written from a default-constructed Settings.
void UseProgramFolder(const TempFolder& program, const TempFolder& runtime)
{
    qputenv("KUVOLIA_PROGRAM_FOLDER", program.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    SettingsFile::Save(program.file("Kuvolia-ini.dat"), Settings{});
}
