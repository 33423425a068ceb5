#pragma once
// Shared helpers of the tests: a scripted dialog service and a temporary
// program folder.

#include "platform/DialogService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <deque>
#include <sys/resource.h>

// Answers questions from a script and records every dialog's lines.
class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs() { DialogService::Install(this); }
    ~ScriptedDialogs() override { DialogService::Install(nullptr); }

    void ShowMessageLines(const QStringList& lines) override;
    int AskConfirm(const QStringList& lines) override;
    int AskConfirmDefaultNo(const QStringList& lines) override;
    int AskChoice(const QStringList& lines, const QStringList& choices) override;
    QString BrowseFolder(const QString&, const QString&) override;
    QString OpenFileName(const QString&, const QString&, const QString&) override;
    QString SaveFileName(const QString&, const QString&, const QString&) override;

    std::deque<int> answers;        // for AskConfirm and AskChoice; empty = 2 / 0
    std::deque<QString> paths;      // for the file and folder dialogs
    QList<QStringList> shown;       // every dialog's lines, in order
    QList<QStringList> defaultNo;   // the questions asked with いいえ as default
};

// A temporary folder used as the program folder of the code under test.
class TempFolder {
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }
    // Writes bytes to a file below the folder, creating sub-folders.
    QString write(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// A main window made after this call keeps its folders and settings in
// `program` and its session bus files in `runtime`; a default settings file
// is saved there, so no first-run welcome appears.
void UseProgramFolder(const TempFolder& program, const TempFolder& runtime);

QByteArray ReadAll(const QString& path);

// Every file in a folder, hidden ones included, sorted by name.
QStringList FilesIn(const QString& folder);

// While alive, no write may grow a file past the given size: the write fails
// as on a full disk. File modes do not stop root, this limit does. It binds
// the whole process, so keep test output out of its lifetime.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
