#pragma once
// The transfer engine: copies the photos (and movies) of one folder into
// another, one file per step, asking before it replaces a file. It serves
// three jobs:
//
//   ToComputer  camera folder -> selected folder   sources kept
//   ToCamera    selected folder -> camera folder   sources kept
//   SortByDate  selected folder -> its date folders, sources moved with
//               their Kvo and cache files
//
// Each step is split so that a window can run the copy itself on another
// thread: BeginFile does the questions and the folder work on the caller's
// thread and hands out a FileCopy; FinishFile takes its result. A copy
// never leaves a half-written file under the photo's name.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

struct ViewerState;

namespace Transfer {

enum class Mode { ToComputer = 1, ToCamera = 2, SortByDate = 3 };

// The copy (or, when sorting, the move) of one file. Touches nothing but
// the two files, so it may run on any thread.
struct FileCopy {
    QString From, To;
    bool Move = false;
    // The file this one replaces (To whatever its letter case): the copy is
    // then only staged beside it, and the old file goes once the new one is
    // whole.
    QString Replaced;
    struct Result {
        bool Copied = false;         // the whole file is at To under its name (replacing: at Staged)
        bool SourceRemoved = false;  // Move: and it is gone from From
        QString Staged;              // replacing: the hidden temporary file holding the copy
        // Not copied because of this file itself (unreadable, or a name the
        // destination refuses), not because of the disk: the run goes on.
        bool FileAtFault = false;
    };
    Result Run() const;

private:
    Result Copy() const;
};

// Overwrite answers of the question; the last two are remembered.
enum Answer { AnswerNo = 1, AnswerOverwrite = 2, AnswerNoToAll = 3, AnswerOverwriteAll = 4 };

QStringList OverwriteQuestionLines(const QString& name, Mode mode);
QStringList OverwriteChoices();
QStringList CopyFailedLines();   // the copy itself failed
QStringList TrashFailedLines();  // the replaced file could not go to the trash
// The files a run left out because they could not be copied, by name.
QStringList UnhandledLines(const QStringList& names);

class Engine {
public:
    // The options are read from the state's transfer settings at Start.
    Engine(ViewerState& state, Mode mode, const QString& sourceFolder, const QString& destinationFolder);

    // Lists the source folder and resets the run.
    void Start();
    // The run is over: every file handled, cancelled or failed.
    bool Finished() const { return Cancel || Remaining <= 0; }
    // The name of the file the next step handles.
    QString CurrentName() const;

    enum class StepKind { Over, Skipped, Copy };
    struct Step {
        StepKind Kind = StepKind::Over;
        FileCopy Copy;  // for Copy
    };
    // Everything of the current file before its bytes move: the locked check,
    // the date folder, the overwrite question and the trash of the replaced
    // file. Skipped and Over steps are complete in themselves.
    Step BeginFile();
    // The rest once the copy of BeginFile's step has run.
    void FinishFile(const FileCopy& copy, const FileCopy::Result& result);
    // BeginFile, the copy and FinishFile in one go. False once the run is over.
    bool Tick();
    // Runs every step in this thread, then ReportUnhandled.
    void RunAll();
    // Once the run is over: names the files that could not be copied.
    void ReportUnhandled();

    // Called after the overwrite question has closed (the window repaints).
    std::function<void()> AfterQuestion;

    const Mode RunMode;
    const QString SourceFolder, DestinationFolder;
    QStringList Files;
    int Total = 0, Remaining = 0;
    bool Cancel = false;
    int OverwriteAnswer = 0;  // 0 ask, 1 no to all, 2 overwrite all
    QString FirstFile;        // full path with date folders, else the name
    QString FirstKey;
    QStringList Unhandled;    // names of the files left out by FileAtFault

private:
    bool DateFolders() const;
    QString TargetFolder(const QString& source);
    bool TargetTaken(const QString& folder, const QString& name);
    QString TakenName(const QString& folder, const QString& name);
    int Ask(const QString& name);
    void SkipCurrent() { --Remaining; }
    void CarryCompanions(const FileCopy& copy, bool sourceRemoved);
    bool PutInPlace(const FileCopy& copy, FileCopy::Result& result);
    void Fail(const QStringList& lines);
    void NoteFirstFile(const QString& copied);

    ViewerState& s_;
    bool lockedToo_ = false, movies_ = false, dateFolders_ = false;
    // Lower-cased names of the files already in each destination folder.
    QHash<QString, QHash<QString, QString>> taken_;
    // The date folders this run made: a failed run takes the empty ones away.
    QStringList madeFolders_;
};

}  // namespace Transfer
