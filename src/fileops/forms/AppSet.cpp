/*
 * Builds the settings dialog for three application slots on a copy of the caller's paths. Only
 * indexes 1..3 of working_ are used; index 0 stays unused. The clear and "…" buttons change only
 * working_ and then refresh that slot's read-only field through Show. The caller reads Paths()
 * after the dialog closes. Choose opens a .desktop file picker in the all-users folder when the
 * box is checked and that folder is known, otherwise in the user's folder.
 */
#include "fileops/forms/AppSet.h"

#include "app/ViewerState.h"
#include "fileops/OtherApps.h"
#include "platform/DialogService.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/WindowPlacement.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TAppSetForm::TAppSetForm(const std::array<QString, 4>& paths, const FolderPlaces& places, QWidget* parent)
    : QDialog(parent), working_(paths), allUsersFolder_(places.AllUsersProgramsFolder),
      userFolder_(places.ProgramsFolder)
{
    using namespace DialogLook;
    setObjectName(QStringLiteral("AppSetForm"));
    Apply(this, QStringLiteral("アプリケーションの設定"), 380, 200);
    // Index 0 is empty so that a caption's index equals its slot number.
    static const char* captions[] = {"", "アプリケーション１", "アプリケーション２", "アプリケーション３"};
    for (int n = 1; n <= 3; ++n) {
        // Rows sit 34 pixels apart from y 14 (slot 1 at 14, slot 2 at 48, slot 3 at 82), all above
        // the check box at y 120.
        const int top = 14 + (n - 1) * 34;
        Label(this, "", QString::fromUtf8(captions[n]), {12, top + 3, 110, 18});
        AppEdit[n] = new QLineEdit(this);
        AppEdit[n]->setObjectName(QStringLiteral("App%1Edit").arg(n));
        // The field is read-only, takes focus only on click and has input methods off, so its text
        // changes only through the buttons.
        AppEdit[n]->setReadOnly(true);
        AppEdit[n]->setFocusPolicy(Qt::ClickFocus);
        AppEdit[n]->setAttribute(Qt::WA_InputMethodEnabled, false);
        AppEdit[n]->setFont(UiFont(12));
        AppEdit[n]->setGeometry(124, top, 150, 24);
        ClearBtn[n] = Button(this, "", QStringLiteral("クリア"), {280, top, 50, 24});
        ClearBtn[n]->setObjectName(QStringLiteral("ClearBtn%1").arg(n));
        FolderBtn[n] = Button(this, "", QStringLiteral("…"), {336, top, 30, 24});
        FolderBtn[n]->setObjectName(QStringLiteral("FolderBtn%1").arg(n));
        // Each lambda captures n by value, so each button acts on its own slot. KetteiBtn is
        // created after this loop, but the lambda runs only on a click, by which time it is set.
        connect(ClearBtn[n], &QPushButton::clicked, this, [this, n] {
            KetteiBtn->setFocus();
            working_[n].clear();
            Show(n);
        });
        connect(FolderBtn[n], &QPushButton::clicked, this, [this, n] { Choose(n); });
        Show(n);
    }
    AllUserChk = new QCheckBox(QStringLiteral("AllUsersから選択"), this);
    AllUserChk->setObjectName(QStringLiteral("AllUserChk"));
    AllUserChk->setChecked(true);
    AllUserChk->setGeometry(12, 120, 200, 22);
    AllUserChk->setToolTip(QStringLiteral("チェックを外すと、ユーザー個別にインストールしたソフトから選択できます。"));
    CancelBtn = CancelButton(this, {188, 160, 84, 26});
    KetteiBtn = KetteiButton(this, {282, 160, 84, 26});
}

void TAppSetForm::Show(int n)
{
    const QString& path = working_[n];
    AppEdit[n]->setText(path.isEmpty() ? QStringLiteral("（未設定）") : ApplicationName(path));
}

void TAppSetForm::Choose(int n)
{
    KetteiBtn->setFocus();
    // An unchecked box, or an empty all-users folder, starts the picker in the user's programs
    // folder.
    const QString start = AllUserChk->isChecked() && !allUsersFolder_.isEmpty() ? allUsersFolder_ : userFolder_;
    const QString chosen = DialogService::Instance().OpenFileName(
        QStringLiteral("アプリケーションのショートカットを選択してください"), start,
        QStringLiteral("アプリケーションのショートカット（.desktop） (*.desktop)"));
    // A cancelled picker leaves the slot as it was.
    if (chosen.isEmpty()) return;
    working_[n] = chosen;
    Show(n);
}

void TAppSetForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
}
