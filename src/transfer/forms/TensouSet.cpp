/*
 * Edits the three camera rows, each a name edit, a read-only folder edit, two clear buttons and a
 * browse button. The widget arrays and the working copies names_ and folders_ are indexed 1..3;
 * index 0 is left untouched. Empty values are shown as the placeholder texts NoName and NoFolder,
 * and ReadRows turns them back into empty strings, cuts names to the byte limit and names a camera
 * after its folder when needed. done runs ReadRows on every close and closes the input method, and
 * showEvent calls FirstActivated once after the first show.
 */
#include "transfer/forms/TensouSet.h"

#include "app/Settings.h"
#include "platform/DialogService.h"
#include "platform/TextFile.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/InputMethod.h"
#include "platform/forms/WindowPlacement.h"
#include "transfer/TransferSetup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Browse and ReadRows compare against these exact texts, so a camera actually named like the
// placeholder reads back as having no name.
const QString NoName = QStringLiteral("（カメラ名未設定）");
const QString NoFolder = QStringLiteral("（フォルダ未設定）");

QLineEdit* edit(QWidget* parent, const QString& name, const QRect& bounds)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFont(UiFont(12));
    e->setGeometry(bounds);
    return e;
}

}  // namespace

TTensouSetForm::TTensouSetForm(const std::array<QString, 4>& names, const std::array<QString, 4>& folders,
                               const QString& browseStart, QWidget* parent)
    : QDialog(parent), names_(names), folders_(folders), browseStart_(browseStart)
{
    using namespace DialogLook;
    setObjectName(QStringLiteral("TensouSetForm"));
    Apply(this, QStringLiteral("転送デジタルカメラ（またはカードリーダーなど）の設定"), 560, 232);
    const QString hint =
        QStringLiteral("※デジタルカメラをつないだときにドライブとして認識されないタイプのデジタルカメラでは、この機能（デジカメ転送）は利用できません。");
    Label(this, "", QStringLiteral("デジタルカメラをつないで写真の入っているフォルダを指定してください。"), {12, 8, 536, 18})
        ->setToolTip(hint);
    Label(this, "", QStringLiteral("カメラ名は自由に決められます。カメラ以外の機器やＰＣのフォルダでもＯＫです。"), {12, 28, 536, 18})
        ->setToolTip(hint);
    // Rows sit 42 pixels apart from 56: tops 56, 98 and 140.
    for (int n = 1; n <= 3; ++n) {
        const int top = 56 + (n - 1) * 42;
        // 0xFF10 + n is the full-width digit n, so row 2 reads デジタルカメラ２.
        Label(this, "", QStringLiteral("デジタルカメラ") + QChar(0xFF10 + n), {12, top + 4, 100, 18});
        CameraEdit[n] = edit(this, QStringLiteral("Camera%1Edit").arg(n), {112, top, 130, 24});
        // setMaxLength counts characters while ReadRows cuts to CameraNameMaxBytes bytes, so a
        // name of wide characters can still be shortened on close.
        CameraEdit[n]->setMaxLength(Settings::CameraNameMaxBytes);
        CameraEdit[n]->setText(names[n].isEmpty() ? NoName : names[n]);
        ClearNBtn[n] = Button(this, "", QStringLiteral("クリア"), {246, top, 46, 24});
        ClearNBtn[n]->setObjectName(QStringLiteral("ClearN%1Btn").arg(n));
        FolderEdit[n] = edit(this, QStringLiteral("Folder%1Edit").arg(n), {300, top, 170, 24});
        FolderEdit[n]->setReadOnly(true);
        // The folder box is set only through the buttons, so it takes focus by click alone and
        // accepts no input method.
        FolderEdit[n]->setFocusPolicy(Qt::ClickFocus);
        FolderEdit[n]->setAttribute(Qt::WA_InputMethodEnabled, false);
        FolderEdit[n]->setText(folders[n].isEmpty() ? NoFolder : folders[n]);
        ClearBtn[n] = Button(this, "", QStringLiteral("クリア"), {474, top, 46, 24});
        ClearBtn[n]->setObjectName(QStringLiteral("Clear%1Btn").arg(n));
        FolderBtn[n] = Button(this, "", QStringLiteral("…"), {524, top, 26, 24});
        FolderBtn[n]->setObjectName(QStringLiteral("Folder%1Btn").arg(n));
        connect(ClearNBtn[n], &QPushButton::clicked, this, [this, n] {
            CameraEdit[n]->clear();
            CameraEdit[n]->setFocus();
        });
        // Clearing shows the placeholder, which ReadRows reads as an empty folder.
        connect(ClearBtn[n], &QPushButton::clicked, this, [this, n] {
            FolderEdit[n]->setText(NoFolder);
            KetteiBtn->setFocus();
        });
        connect(FolderBtn[n], &QPushButton::clicked, this, [this, n] { Browse(n); });
    }
    CancelBtn = CancelButton(this, {372, 194, 84, 26});
    KetteiBtn = KetteiButton(this, {464, 194, 84, 26});
}

void TTensouSetForm::Browse(int n)
{
    const QString chosen = DialogService::Instance().BrowseFolder(
        QStringLiteral("「デジタルカメラ(%1)」のフォルダを設定").arg(n), browseStart_);
    // An empty choice leaves the row as it was.
    if (chosen.isEmpty()) return;
    FolderEdit[n]->setText(chosen);
    const QString name = CameraEdit[n]->text();
    // Only a blank or placeholder name is replaced by one made from the folder; a typed name is
    // kept.
    if (name.isEmpty() || name == NoName) CameraEdit[n]->setText(Transfer::CameraNameFromFolder(chosen));
}

void TTensouSetForm::ReadRows()
{
    for (int n = 1; n <= 3; ++n) {
        const QString name = CameraEdit[n]->text();
        const QString folder = FolderEdit[n]->text();
        folders_[n] = folder == NoFolder ? QString() : folder;
        names_[n] = name == NoName ? QString() : TextFile::CutToCp932Bytes(name, Settings::CameraNameMaxBytes);
        // A row with a folder but no name gets the folder's name; a row with neither stays empty
        // in both arrays.
        if (names_[n].isEmpty() && !folders_[n].isEmpty()) names_[n] = Transfer::CameraNameFromFolder(folders_[n]);
    }
}

void TTensouSetForm::done(int result)
{
    // Rows are read on every close, so Names and Folders hold the edits even after キャンセル; the
    // caller takes them only on 決定.
    ReadRows();
    CloseInputMethod(this);
    QDialog::done(result);
}

void TTensouSetForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
    if (activated_) return;
    activated_ = true;
    // Deferred so the dialog is up first; nothing runs if it has already closed or no callback was
    // set.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && FirstActivated) FirstActivated();
    });
}
