#pragma once
// The renumber dialog of a displayed Kvo file: the file gets the name of
// another number, or (result 99) the caller renames the base photo instead.

#include "kvo/KvoSaveCommands.h"
#include "kvo/forms/KvoListPanel.h"

#include <QDialog>
#include <QPushButton>

struct ViewerState;

class TKvoRenameForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HandOverResult = 99;

    TKvoRenameForm(ViewerState& state, KvoCommandHooks hooks, QWidget* parent = nullptr);

    void done(int result) override;
    int KvoListCount() const { return list_.List.KvoListCount; }

    QLabel* FileNameLbl;
    QListWidget* BangouLst;
    QWidget* CommentPnl;
    QPlainTextEdit* CommentMemo;
    QPushButton *RenameBtn, *AddRenameBtn, *MotoGazouBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RenameToRow();
    void Rename(const QString& target);

    ViewerState& s_;
    KvoCommandHooks hooks_;
    KvoListControls list_;
};
