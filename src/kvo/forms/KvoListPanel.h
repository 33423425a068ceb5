#pragma once
// The controls the Kvo save and renumber dialogs share: the displayed
// file's name, the number list and the comment box with its preview.

#include "kvo/KvoNumberList.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

class QDialog;

struct KvoListControls {
    QLabel* FileNameLbl = nullptr;
    QListWidget* BangouLst = nullptr;
    QWidget* CommentPnl = nullptr;
    QPlainTextEdit* CommentMemo = nullptr;
    KvoNumberList List;

    // Makes the controls on the dialog.
    void Build(QDialog* dialog);
    // Fills the list for the displayed file and selects its starting row
    // (none when that number is not listed).
    void Fill(const QString& folder, const QString& displayedPhoto);
    // The selected row, or -1 when none or a blank filler is selected.
    int ChosenRow() const;
    // Shows the row's stored comment in the memo (blank rows show nothing).
    void Preview(const QString& folder, const QString& displayedPhoto, int row);
};

// The memo's wrapped lines of text laid out at the memo's width.
int WrappedLineCount(const QPlainTextEdit* memo);
// The memo's text cut after its eighth wrapped line.
QString FirstWrappedLines(const QPlainTextEdit* memo, int lines);
