/*
 * Builds the rename dialog at fixed positions: the old name is shown as plain text and the edit
 * starts out holding it. The Clear button empties the edit. accept closes the dialog only when
 * RejectedNameLines returns no lines for the typed name; otherwise it shows those lines and the
 * dialog stays open. done drops the input method on every close.
 */
#include "fileops/forms/Rename.h"

#include "fileops/RenamePhoto.h"
#include "platform/DialogService.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/InputMethod.h"
#include "platform/forms/WindowPlacement.h"

TRenameForm::TRenameForm(const QString& name, QWidget* parent) : QDialog(parent)
{
    using namespace DialogLook;
    setObjectName(QStringLiteral("RenameForm"));
    Apply(this, QStringLiteral("表示中写真のファイル名を変更"), 340, 176);
    Label(this, "RenameLbl1", QStringLiteral("元のファイル名"), {16, 12, 120, 18});
    OldNameLbl = Label(this, "OldNameLbl", name, {24, 34, 300, 18});
    // Plain text, so a file name containing markup characters is shown exactly as typed rather
    // than rendered as rich text.
    OldNameLbl->setTextFormat(Qt::PlainText);
    Label(this, "RenameLbl2", QStringLiteral("新しいファイル名"), {16, 62, 120, 18});
    Label(this, "RenameLbl3", QStringLiteral("（拡張子は省略できます）"), {136, 62, 190, 18}, 11);
    NewNameEdit = new QLineEdit(name, this);
    NewNameEdit->setObjectName(QStringLiteral("NewNameEdit"));
    NewNameEdit->setFont(UiFont(13));
    NewNameEdit->setGeometry(24, 84, 230, 24);
    ClearBtn = Button(this, "ClearBtn", QStringLiteral("クリア"), {260, 84, 60, 24});
    CancelBtn = CancelButton(this, {150, 132, 80, 26});
    KetteiBtn = KetteiButton(this, {240, 132, 80, 26});
    // Clear empties the edit and gives it focus again, so typing can start at once.
    connect(ClearBtn, &QPushButton::clicked, this, [this] {
        NewNameEdit->clear();
        NewNameEdit->setFocus();
    });
    NewNameEdit->setFocus();
}

void TRenameForm::accept()
{
    const QStringList refusal = RejectedNameLines(NewNameEdit->text());
    // An empty list means the name passes, and only then does the dialog close as accepted.
    if (refusal.isEmpty()) return QDialog::accept();
    ShowMessageLines(refusal);
    // Focus returns to the edit so the refused name can be corrected in place.
    NewNameEdit->setFocus();
}

void TRenameForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
}

void TRenameForm::done(int result)
{
    // Typed text ends here: the input method goes off with the dialog.
    DropInputMethod();
    // done runs for accept, reject and window close alike, so the input method is dropped
    // whichever way the dialog ends.
    QDialog::done(result);
}
