/*
 * Builds the options dialog shown before a transfer: two lines naming the source and the
 * destination, three check boxes each with a clickable label, and buttons to reset, cancel or
 * start. The constructor fills the boxes from the Options passed in, SetLines fills the first two
 * lines once the caller can measure the folder text, and Values reads the boxes back. Clicks on a
 * label reach the dialog's event filter, which toggles the matching box. Each time the dialog is
 * shown it is recentred.
 */
#include "transfer/forms/Tensou.h"

#include "platform/forms/DialogLook.h"
#include "platform/forms/WindowPlacement.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The box is owned by parent and deleted with it; name, state and geometry are fixed here once.
QCheckBox* checkBox(QWidget* parent, const char* name, bool checked, const QRect& bounds)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    box->setGeometry(bounds);
    return box;
}

}  // namespace

TTensouForm::TTensouForm(const Options& options, bool toCamera, QWidget* parent) : QDialog(parent)
{
    using namespace DialogLook;
    setObjectName(QStringLiteral("TensouForm"));
    Apply(this, QStringLiteral("転送"), 420, 218);
    TensouLbl1 = Label(this, "TensouLbl1", QString(), {16, 12, 390, 20}, 14);
    TensouLbl2 = Label(this, "TensouLbl2", QString(), {16, 36, 390, 20}, 14);
    TensouLbl3 = Label(this, "TensouLbl3", QStringLiteral("全ての写真の転送を開始します。"), {16, 62, 390, 20}, 14);
    // The box means "do not transfer locked photos", so it is checked when LockedPhotos is false,
    // and Values inverts it back.
    ReadOnlyChk = checkBox(this, "ReadOnlyChk", !options.LockedPhotos, {16, 94, 20, 20});
    ReadOnlyLbl = Label(this, "ReadOnlyLbl", QStringLiteral("カメラでロック（読込専用）してある写真は転送しない"), {38, 95, 370, 18});
    MovieChk = checkBox(this, "MovieChk", options.Movies, {16, 118, 20, 20});
    MovieLbl = Label(this, "MovieLbl", QStringLiteral("動画ファイル（.mov，.avi，.mpg）も転送する"), {38, 119, 370, 18});
    MakeFolderChk = checkBox(this, "MakeFolderChk", options.MakeDateFolders, {16, 142, 20, 20});
    MakeFolderLbl = Label(this, "MakeFolderLbl", QStringLiteral("「ファイル日付」フォルダを自動作成して転送"), {38, 143, 370, 18});
    // Toward the camera the date-folder row is greyed out but keeps its state, so Values still
    // returns the value it was given.
    MakeFolderChk->setEnabled(!toCamera);
    MakeFolderLbl->setEnabled(!toCamera);
    // With the dialog filtering their events, a press on any of these labels toggles its box in
    // eventFilter.
    for (QLabel* label : {ReadOnlyLbl, MovieLbl, MakeFolderLbl}) label->installEventFilter(this);

    HyoujunBtn = Button(this, "HyoujunBtn", QStringLiteral("標準設定"), {16, 178, 84, 26});
    HyoujunBtn->setToolTip(QStringLiteral("上記の転送設定を標準（２つともチェック）に戻します。"));
    // Checking all three gives, through Values, LockedPhotos false, Movies true and
    // MakeDateFolders true, the same as a default Options.
    connect(HyoujunBtn, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : {ReadOnlyChk, MovieChk, MakeFolderChk}) box->setChecked(true);
    });
    CancelBtn = CancelButton(this, {226, 178, 84, 26});
    JikkouBtn = Button(this, "JikkouBtn", QStringLiteral("実行"), {320, 178, 84, 26});
    JikkouBtn->setDefault(true);
    // Only 実行 accepts the dialog; the caller reads Values only after acceptance.
    connect(JikkouBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TTensouForm::SetLines(const QString& cameraName, const std::function<QString(int)>& folderText, bool toCamera)
{
    const QString camera = QStringLiteral("「") + cameraName;
    if (toCamera) {
        // Toward the camera the folder is the source and goes on the first line, fitted to the
        // label width less 47 pixels: a 390-pixel label leaves 343.
        TensouLbl1->setText(u'「' + folderText(TensouLbl1->width() - 47) + QStringLiteral("」から"));
        TensouLbl2->setText(camera + QStringLiteral("」へ"));
    } else {
        TensouLbl1->setText(camera + QStringLiteral("」から"));
        // Into the computer the folder is the destination and goes on the second line, fitted to
        // 390 - 34 = 356 pixels.
        TensouLbl2->setText(u'「' + folderText(TensouLbl2->width() - 34) + QStringLiteral("」へ"));
    }
}

TTensouForm::Options TTensouForm::Values() const
{
    return {!ReadOnlyChk->isChecked(), MovieChk->isChecked(), MakeFolderChk->isChecked()};
}

bool TTensouForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Only the three row labels have this filter installed, so anything not the first two is
        // the date-folder label.
        QCheckBox* box = watched == ReadOnlyLbl ? ReadOnlyChk : watched == MovieLbl ? MovieChk : MakeFolderChk;
        // The press is consumed even when the box is disabled, so a greyed-out label neither
        // toggles nor passes the click on.
        if (box->isEnabled()) box->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTensouForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
}
