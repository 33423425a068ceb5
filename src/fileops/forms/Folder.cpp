/*
 * Builds the folder dialogs. TFolderForm shows the selected folder, a name field and rename,
 * delete, new-folder and close buttons. Delete, new folder and close end the dialog with their
 * Result code for the caller to act on; rename calls the rename_ callback and closes only when it
 * returns true. The caller uses UseFavoritesFolder or ShowPath after construction to switch to a
 * favourites folder or to fill the label. TMakeFolderForm accepts only names that
 * RejectedFolderNameLines does not object to. Both dialogs end through their done override, which
 * drops the input method.
 */
#include "fileops/forms/Folder.h"

#include "fileops/FolderRename.h"
#include "folders/FolderLabel.h"
#include "platform/DialogService.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/InputMethod.h"
#include "platform/forms/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

// For a path ending in "/", such as "/", the text after the last slash is empty, so the whole path
// is returned.
QString lastComponent(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return name.isEmpty() ? path : name;
}

}  // namespace

// A second line of 26 characters contributes only its first 18.
QString FolderDialogLabel(const QString& line1, const QString& line2) { return line1 + line2.left(18); }

TFolderForm::TFolderForm(const QString& folderPath, bool withButtons, const QPoint& anchor, const QRect& bounds,
                         std::function<bool(const QString&)> rename, QWidget* parent)
    : QDialog(parent), anchor_(anchor), bounds_(bounds), rename_(std::move(rename))
{
    using namespace DialogLook;
    setObjectName(QStringLiteral("FolderForm"));
    // Height is 154 with the delete and new-folder buttons and 93 without; the close button moves
    // from y 124 to y 64 to match.
    Apply(this, QStringLiteral("Kuvolia"), 240, withButtons ? 154 : 93);
    Label(this, "Label1", QStringLiteral("選択中フォルダ"), {8, 6, 120, 16});
    // The constructor sets only the tooltip; ShowPath or UseFavoritesFolder fills the text. Plain
    // text makes folder names with markup characters show as they are.
    FolderLbl = Label(this, "FolderLbl", QString(), {8, 22, 220, 16});
    FolderLbl->setTextFormat(Qt::PlainText);
    FolderLbl->setToolTip(folderPath);
    NameEdit = new QLineEdit(lastComponent(folderPath), this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setFont(UiFont(12));
    NameEdit->setGeometry(8, 40, 130, 22);
    HenkouBtn = Button(this, "HenkouBtn", QStringLiteral("名前を変更"), {142, 40, 90, 22});
    // As the default button, it renames on Enter in the name field.
    HenkouBtn->setDefault(true);
    DelBtn = Button(this, "DelBtn", QStringLiteral("上記フォルダを削除（空のみ削除可能）"), {8, 68, 224, 24});
    MakeBtn = Button(this, "MakeBtn", QStringLiteral("上記フォルダ内に、新しいフォルダを作成"), {8, 96, 224, 24});
    TojiruBtn = Button(this, "TojiruBtn", QStringLiteral("閉じる"), {152, withButtons ? 124 : 64, 80, 24});
    DelBtn->setVisible(withButtons);
    MakeBtn->setVisible(withButtons);
    connect(HenkouBtn, &QPushButton::clicked, this, &TFolderForm::Henkou);
    connect(DelBtn, &QPushButton::clicked, this, [this] { done(DeleteResult); });
    connect(MakeBtn, &QPushButton::clicked, this, [this] { done(NewFolderResult); });
    connect(TojiruBtn, &QPushButton::clicked, this, [this] { done(ClosedResult); });
    NameEdit->selectAll();
    NameEdit->setFocus();
}

void TFolderForm::UseFavoritesFolder(int mode, const QString& favoritesPath)
{
    FolderDialogMode = mode;
    // An empty path is the favourites root: the name is read-only, rename and delete are disabled,
    // and focus goes to the new-folder button.
    if (favoritesPath.isEmpty()) {
        const QString root = QStringLiteral("お気に入り");
        FolderLbl->setText(root);
        FolderLbl->setToolTip(root);
        NameEdit->setText(root);
        NameEdit->setReadOnly(true);
        HenkouBtn->setEnabled(false);
        DelBtn->setEnabled(false);
        MakeBtn->setFocus();
        return;
    }
    ShowPath(favoritesPath, {});
    // The name is the part after the last backslash; a path with none gives the whole path,
    // because -1 + 1 is 0.
    NameEdit->setText(favoritesPath.mid(favoritesPath.lastIndexOf(u'\\') + 1));
    NameEdit->selectAll();
    NameEdit->setFocus();
}

void TFolderForm::ShowPath(const QString& path, const FolderLabelRoles& roles)
{
    // Text widths for FolderLabelText are measured in the label's own font.
    const QFontMetrics metrics(FolderLbl->font());
    const FolderLabelLines lines = FolderLabelText(path, FolderLbl->width(), roles,
                                                   [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    FolderLbl->setText(FolderDialogLabel(lines.Line1, lines.Line2));
    FolderLbl->setToolTip(path);
}

void TFolderForm::Henkou()
{
    // When there is no callback or it returns false, the dialog stays open with focus back in the
    // name field for another try.
    if (rename_ && rename_(NameEdit->text())) return done(ClosedResult);
    NameEdit->setFocus();
}

void TFolderForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // At the anchor, inside the screen, and never past the main window's
    // right or bottom edge.
    const QSize size = frameGeometry().size();
    QPoint at = anchor_;
    // screenAt gives null for an anchor off every screen; then only the bounds clamp applies.
    if (const QScreen* screen = QGuiApplication::screenAt(anchor_)) {
        const QRect area = screen->availableGeometry();
        // Example: an available area ending at x 1919 and a dialog 240 wide cap x at 1680, so an
        // anchor at 1800 moves left to 1680. Nothing pushes the dialog right or down.
        at.setX(std::min(at.x(), area.right() + 1 - size.width()));
        at.setY(std::min(at.y(), area.bottom() + 1 - size.height()));
    }
    if (bounds_.isValid()) {
        at.setX(std::min(at.x(), bounds_.right() + 1 - size.width()));
        at.setY(std::min(at.y(), bounds_.bottom() + 1 - size.height()));
    }
    move(at);
}

void TFolderForm::done(int result)
{
    // reject() also ends in done, so Escape and every button release the input method here.
    DropInputMethod();
    QDialog::done(result);
}

TMakeFolderForm::TMakeFolderForm(QWidget* parent) : QDialog(parent)
{
    using namespace DialogLook;
    setObjectName(QStringLiteral("MakeFolderForm"));
    Apply(this, QStringLiteral("フォルダを作成"), 260, 70);
    NameEdit = new QLineEdit(QStringLiteral("新しいフォルダ"), this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setFont(UiFont(12));
    NameEdit->setMaxLength(64);
    NameEdit->setGeometry(12, 22, 160, 24);
    MakeBtn = Button(this, "MakeBtn", QStringLiteral("作成"), {180, 22, 68, 24});
    MakeBtn->setDefault(true);
    // The click goes to the accept override, which closes the dialog only for an accepted name.
    connect(MakeBtn, &QPushButton::clicked, this, &QDialog::accept);
    NameEdit->selectAll();
    NameEdit->setFocus();
}

void TMakeFolderForm::accept()
{
    const QStringList refusal = RejectedFolderNameLines(NameEdit->text());
    // A refused name keeps the dialog open, shows the reasons and returns focus to the field.
    if (refusal.isEmpty()) return QDialog::accept();
    ShowMessageLines(refusal);
    NameEdit->setFocus();
}

void TMakeFolderForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
}

void TMakeFolderForm::done(int result)
{
    // Dropping the input method here covers accept and reject alike.
    DropInputMethod();
    QDialog::done(result);
}
