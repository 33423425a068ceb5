/*
 * Runs the renumber dialog for a displayed Kvo file. The shared number list shows which numbers
 * exist, and a chosen row or the next number after the list becomes the file's new name through
 * RenumberKvoFile. The comment box only previews, so it is read-only and takes no focus. The
 * folder watch is off from showing until done, and every way out, including the hand-over to
 * renaming the base photo, passes through done.
 */
#include "kvo/forms/KvoRename.h"

#include "app/ViewerState.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/InputMethod.h"
#include "platform/forms/WindowPlacement.h"

TKvoRenameForm::TKvoRenameForm(ViewerState& state, KvoCommandHooks hooks, QWidget* parent)
    : QDialog(parent), s_(state), hooks_(std::move(hooks))
{
    using namespace DialogLook;
    // As wide as the save dialog: the hand-over button's caption needs the room.
    Apply(this, QStringLiteral("Kuvo形式ファイルのファイル名変更"), 540, 300);
    list_.Build(this);
    FileNameLbl = list_.FileNameLbl;
    BangouLst = list_.BangouLst;
    CommentPnl = list_.CommentPnl;
    CommentMemo = list_.CommentMemo;
    CommentMemo->setReadOnly(true);
    CommentMemo->setFocusPolicy(Qt::NoFocus);
    Label(this, "RenameLbl1", QStringLiteral("Kuvo形式ファイル（.kvo）のファイル名"), {130, 162, 340, 16});
    Label(this, "RenameLbl2", QStringLiteral("は、変更（リネーム）できません。"), {130, 178, 340, 16});
    Label(this, "RenameLbl3", QStringLiteral("番号の付け替え、元画像のファイル名"), {130, 194, 340, 16});
    Label(this, "RenameLbl4", QStringLiteral("といっしょにリネームは可能です。"), {130, 210, 340, 16});
    RenameBtn = Button(this, "RenameBtn", QStringLiteral("左のリストで選択した番号にリネーム"), {130, 232, 240, 24});
    AddRenameBtn = Button(this, "AddRenameBtn", QStringLiteral("新しい番号にリネーム"), {130, 260, 240, 24});
    MotoGazouBtn = Button(this, "MotoGazouBtn", QStringLiteral("元画像のリネームは、このボタン"), {340, 30, 190, 40});

    connect(BangouLst, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        list_.Preview(s_.DisplayedFolder, s_.DisplayedPhoto, BangouLst->row(item));
    });
    connect(RenameBtn, &QPushButton::clicked, this, &TKvoRenameForm::RenameToRow);
    connect(AddRenameBtn, &QPushButton::clicked, this, [this] {
        // With KvoListCount 5 the file becomes number 6. A displayed "IMG_0001_JPG-002.kvo" then
        // gives "IMG_0001_jpg-006.kvo" when UpperCaseExtension is off.
        if (!NewKvoNumberAvailable(KvoListCount())) return;
        Rename(KvoTargetName(s_.DisplayedPhoto, KvoListCount() + 1, s_.UpperCaseExtension));
    });
    connect(MotoGazouBtn, &QPushButton::clicked, this, [this] { done(HandOverResult); });

    FileNameLbl->setText(s_.DisplayedPhoto);
    list_.Fill(s_.DisplayedFolder, s_.DisplayedPhoto);
    CommentMemo->setPlainText(s_.PhotoComment);
}

void TKvoRenameForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
    s_.FolderWatchActive = false;
    BangouLst->setFocus();
}

void TKvoRenameForm::done(int result)
{
    s_.FolderWatchActive = true;
    CloseInputMethod(this);
    QDialog::done(result);
}

void TKvoRenameForm::RenameToRow()
{
    const int row = list_.ChosenRow();
    // Row -1 covers both no selection and a blank filler. The file's own number is refused, since
    // the file would be renamed onto itself.
    if (row < 0 || row == list_.List.StartRow) {
        ShowMessageLines(SelectNumberToRenameLines());
        return;
    }
    const QString target = KvoTargetName(s_.DisplayedPhoto, row, s_.UpperCaseExtension);
    // An existing target, in any letter case, needs a yes on a prompt whose default answer is no.
    if (!FindFileNoCase(s_.DisplayedFolder, target).isEmpty() &&
        AskConfirmDefaultNo({QStringLiteral("ファイル"), target, QStringLiteral("は、存在します。上書きしますか？")}) != 1)
        return;
    Rename(target);
}

void TKvoRenameForm::Rename(const QString& target)
{
    // A failed rename has already been reported and leaves the dialog open.
    if (RenumberKvoFile(s_, target, hooks_)) accept();
}
