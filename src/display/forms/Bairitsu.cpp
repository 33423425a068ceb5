/*
 * Builds the dialog for typing a magnification directly. A label shows the photo's size and the
 * current percent, an edit box starts with that percent, and there is a clear button. The dialog
 * does not check the text; the caller reads it through Text().
 */
#include "display/forms/Bairitsu.h"

#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/WindowPlacement.h"

TBairitsuForm::TBairitsuForm(int imageWidth, int imageHeight, int zoomPercent, QWidget* parent)
    : QDialog(parent)
{
    using namespace DialogLook;
    Apply(this, QStringLiteral("表示倍率を数値で指定"), 300, 150);
    Label(this, "GensunMidashiLbl", QStringLiteral("現在の表示倍率"), {16, 12, 120, 18});
    GensunLbl = Label(this, "GensunLbl",
                      QString::number(imageWidth) + "x" + QString::number(imageHeight) + QStringLiteral("→") +
                          QString::number(zoomPercent) + "%",
                      {136, 12, 160, 18});
    Label(this, "RitsuTitleLbl", QStringLiteral("表示倍率"), {16, 48, 70, 18});
    // The current percent is the starting text.
    RitsuEdit = new QLineEdit(QString::number(zoomPercent), this);
    RitsuEdit->setObjectName(QStringLiteral("RitsuEdit"));
    RitsuEdit->setFont(UiFont(13));
    RitsuEdit->setGeometry(88, 45, 60, 24);
    // Digits arrive directly, without an input method.
    RitsuEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    Label(this, "PercentLbl", QStringLiteral("％"), {150, 48, 20, 18});
    ClearBtn = Button(this, "ClearBtn", QStringLiteral("クリア"), {176, 45, 60, 24});
    Label(this, "RangeLbl", QStringLiteral("（１～400％まで）"), {88, 74, 160, 18}, 11);
    CancelBtn = CancelButton(this, {120, 112, 80, 26});
    KetteiBtn = KetteiButton(this, {206, 112, 80, 26});
    connect(ClearBtn, &QPushButton::clicked, this, [this] {
        RitsuEdit->clear();
        RitsuEdit->setFocus();
    });
    // With the old percent selected, typing a new number replaces it.
    RitsuEdit->selectAll();
    RitsuEdit->setFocus();
}

void TBairitsuForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred only after it is shown, once its size is final.
    CentreOnAnchor(this);
}
