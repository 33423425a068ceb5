/*
 * Runs the Kvo save dialog. The user picks a row of the shared number list or a new number, edits
 * a one-line comment and may fix its display, and then SaveKvoUnderRow or SaveKvoUnderNewNumber
 * writes the file. As the comment is typed, the memo keeps it within MaxCommentLines wrapped
 * lines. The event filter keeps the comment to one paragraph and makes the fixing label toggle its
 * check box. The folder watch is off from showing until done, which every way out passes through.
 */
#include "kvo/forms/KvoSave.h"

#include "app/ViewerState.h"
#include "platform/DialogService.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/InputMethod.h"
#include "platform/forms/WindowPlacement.h"

#include <QKeyEvent>
#include <QTextCursor>

TKvoSaveForm::TKvoSaveForm(ViewerState& state, KvoCommandHooks hooks, QWidget* parent)
    : QDialog(parent), s_(state), hooks_(std::move(hooks))
{
    using namespace DialogLook;
    // The explanation right of the comment needs 190 pixels in the CJK font.
    Apply(this, QStringLiteral("Kuvo形式（.kvo）で保存"), 540, 330);
    list_.Build(this);
    FileNameLbl = list_.FileNameLbl;
    BangouLst = list_.BangouLst;
    CommentPnl = list_.CommentPnl;
    CommentMemo = list_.CommentMemo;
    // The filter swallows Return and Enter, so typing never starts a new paragraph.
    CommentMemo->installEventFilter(this);
    ClearBtn = Button(this, "ClearBtn", QStringLiteral("Clear"), {280, 30, 50, 18});
    Label(this, "CommentLimitLbl1", QStringLiteral("コメントは、改行なしで、全角１２７文字"), {130, 162, 340, 16});
    Label(this, "CommentLimitLbl2", QStringLiteral("（半角２５５文字）まで有効です。"), {130, 178, 340, 16});
    KoteiChk = new QCheckBox(this);
    KoteiChk->setObjectName(QStringLiteral("KoteiChk"));
    KoteiChk->setGeometry(130, 198, 18, 18);
    KoteiLbl = Label(this, "KoteiLbl", QStringLiteral("この写真のコメント表示・位置を固定"), {150, 199, 300, 16});
    KoteiLbl->installEventFilter(this);
    SaveBtn = Button(this, "SaveBtn", QStringLiteral("左のリストで選択した番号に上書保存"), {130, 222, 240, 24});
    AddSaveBtn = Button(this, "AddSaveBtn", QStringLiteral("新しい番号で追加保存"), {130, 250, 240, 24});
    JpegBtn = Button(this, "JpegBtn", QStringLiteral("JPEG,BMP保存は、このボタン"), {130, 290, 240, 24});
    Label(this, "DefaultLbl1", QStringLiteral("（Default）に保存すると、Kuvoliaで"), {340, 30, 192, 16}, 10);
    Label(this, "DefaultLbl2", QStringLiteral("この写真を表示の際に、自動的に読み"), {340, 46, 192, 16}, 10);
    Label(this, "DefaultLbl3", QStringLiteral("込まれて、その状態で表示されます。"), {340, 62, 192, 16}, 10);

    connect(BangouLst, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        list_.Preview(s_.DisplayedFolder, s_.DisplayedPhoto, BangouLst->row(item));
    });
    connect(CommentMemo, &QPlainTextEdit::textChanged, this, &TKvoSaveForm::LimitComment);
    connect(ClearBtn, &QPushButton::clicked, this, [this] {
        CommentMemo->clear();
        CommentMemo->setFocus();
    });
    connect(KoteiChk, &QCheckBox::clicked, this, [this] { SaveBtn->setFocus(); });
    // JpegBtn closes the dialog with HandOverResult and saves nothing here.
    connect(JpegBtn, &QPushButton::clicked, this, [this] { done(HandOverResult); });
    connect(SaveBtn, &QPushButton::clicked, this, &TKvoSaveForm::SaveUnderRow);
    connect(AddSaveBtn, &QPushButton::clicked, this, &TKvoSaveForm::SaveUnderNewNumber);

    FileNameLbl->setText(s_.DisplayedPhoto);
    if (!s_.PhotoComment.isEmpty()) CommentMemo->setPlainText(s_.PhotoComment);
    // A stored -1, fixed while comments were off, also shows as checked.
    KoteiChk->setChecked(s_.PhotoFixedComment != 0);
    list_.Fill(s_.DisplayedFolder, s_.DisplayedPhoto);
}

void TKvoSaveForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
    s_.FolderWatchActive = false;
    SaveBtn->setFocus();
}

void TKvoSaveForm::done(int result)
{
    s_.FolderWatchActive = true;
    CloseInputMethod(this);
    QDialog::done(result);
}

bool TKvoSaveForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CommentMemo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;  // the comment is one line
    }
    if (watched == KoteiLbl && event->type() == QEvent::MouseButtonPress) {
        KoteiChk->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TKvoSaveForm::LimitComment()
{
    // limiting_ stops the cut below from running this check again when setPlainText emits
    // textChanged.
    if (limiting_ || !s_.CommandsEnabled) return;
    // The first length refused is one wrapped line more than MaxCommentLines.
    if (WrappedLineCount(CommentMemo) < MaxCommentLines + 1) return;
    ShowMessageLines({QStringLiteral("コメントの長さが、範囲を超えています。"),
                      QStringLiteral("コメントは、改行なし（１行）で"),
                      QStringLiteral("全角１２７文字（半角２５５文字）まで有効です。")});
    limiting_ = true;
    CommentMemo->setPlainText(FirstWrappedLines(CommentMemo, MaxCommentLines));
    CommentMemo->moveCursor(QTextCursor::Start);
    limiting_ = false;
}

void TKvoSaveForm::SaveUnderRow()
{
    const int row = list_.ChosenRow();
    if (row < 0) {
        ShowMessageLines(SelectNumberToSaveLines());
        return;
    }
    // Any line breaks still in the memo are joined without a separator before the CP932 byte cut,
    // so no line break is stored.
    const QString comment = CommentFromMemo(CommentMemo->toPlainText().split(u'\n'));
    // On a failed write the error was already shown, and the dialog stays open with the comment
    // kept.
    if (SaveKvoUnderRow(s_, row, comment, FixedCommentFor(s_, KoteiChk->isChecked()), hooks_)) accept();
}

void TKvoSaveForm::SaveUnderNewNumber()
{
    const QString comment = CommentFromMemo(CommentMemo->toPlainText().split(u'\n'));
    // No row has to be chosen here. The number after KvoListCount is checked against the 999 limit
    // inside SaveKvoUnderNewNumber.
    if (SaveKvoUnderNewNumber(s_, KvoListCount(), comment, FixedCommentFor(s_, KoteiChk->isChecked()), hooks_))
        accept();
}
