#pragma once
// Every message, question and file or folder dialog of the program goes
// through one service. The viewer installs the real dialogs; a test installs
// a scripted service that answers and records the lines shown.

#include <QString>
#include <QStringList>
#include <initializer_list>

class DialogService {
public:
    virtual ~DialogService() = default;

    // The message dialog: lines (1..12), one "閉じる" button.
    virtual void ShowMessageLines(const QStringList& lines) = 0;
    // The confirmation dialog (1..8 lines): 1 = "はい", 2 = "いいえ" or closed otherwise.
    virtual int AskConfirm(const QStringList& lines) = 0;
    // The same dialog with "いいえ" as the default button, for questions whose
    // yes deletes or overwrites something: a stray Return answers no.
    virtual int AskConfirmDefaultNo(const QStringList& lines) { return AskConfirm(lines); }
    // The choice dialog (1..8 lines, 1..5 buttons): the button pressed, or 0.
    virtual int AskChoice(const QStringList& lines, const QStringList& choices) = 0;
    // File and folder dialogs: the chosen path, or empty when cancelled.
    virtual QString BrowseFolder(const QString& caption, const QString& startFolder) = 0;
    virtual QString OpenFileName(const QString& caption, const QString& startFolder,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(const QString& caption, const QString& startPath,
                                 const QString& filter) = 0;

    // The installed service. Installing replaces the previous one (not owned).
    static DialogService& Instance();
    static void Install(DialogService* service);

    // The result of the last choice dialog.
    int DialogResult = 0;
};

// Short forms used throughout the program.
void ShowMessageLines(const QStringList& lines);
int AskConfirm(const QStringList& lines);
int AskConfirmDefaultNo(const QStringList& lines);
int AskChoice(const QStringList& lines, const QStringList& choices);

// Lines written as UTF-8 literals, as the messages and choices are.
inline QStringList Utf8Lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* text : texts) out << QString::fromUtf8(text);
    return out;
}
