#pragma once
// The Kvo save dialog: the displayed state saved under the default name, a
// chosen number or a new number, with a comment and whether the comment's
// display is fixed for this photo. Closes with 99 to hand over to the
// JPEG/BMP export.

#include "kvo/KvoSaveCommands.h"
#include "kvo/forms/KvoListPanel.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

struct ViewerState;

class TKvoSaveForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HandOverResult = 99;
    static constexpr int MaxCommentLines = 8;

    TKvoSaveForm(ViewerState& state, KvoCommandHooks hooks, QWidget* parent = nullptr);

    void done(int result) override;
    int KvoListCount() const { return list_.List.KvoListCount; }

    QLabel *FileNameLbl, *KoteiLbl;
    QListWidget* BangouLst;
    QWidget* CommentPnl;
    QPlainTextEdit* CommentMemo;
    QCheckBox* KoteiChk;
    QPushButton *ClearBtn, *JpegBtn, *SaveBtn, *AddSaveBtn;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LimitComment();
    void SaveUnderRow();
    void SaveUnderNewNumber();

    ViewerState& s_;
    KvoCommandHooks hooks_;
    KvoListControls list_;
    bool limiting_ = false;
};
