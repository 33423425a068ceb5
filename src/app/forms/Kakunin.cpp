/*
 * Lays out the yes/no dialog on the shared line grid and maps every way of closing to 1 or 2. Y
 * and N act as keyboard answers.
 */
#include "app/forms/Kakunin.h"

#include <QKeyEvent>

TKakuninForm::TKakuninForm(const QStringList& lines, Default preferred) : LineDialog(QStringLiteral("確認"), 8, lines)
{
    setObjectName(QStringLiteral("KakuninForm"));
    const int n = LineCount();
    // The buttons sit one step below the last line. With 3 lines, top = 3*24+10 = 82 and the
    // client height is 3*24+38 = 110.
    const int top = n * LineStep + 10;
    HaiBtn = AddButton(QStringLiteral("はい"), 1, DesignWidth - 2 * ButtonWidth - 29, top);
    HaiBtn->setObjectName(QStringLiteral("HaiBtn"));
    IieBtn = AddButton(QStringLiteral("いいえ"), 2, DesignWidth - ButtonWidth - 21, top);
    IieBtn->setObjectName(QStringLiteral("IieBtn"));
    QPushButton* preferredBtn = preferred == Default::Yes ? HaiBtn : IieBtn;
    preferredBtn->setDefault(true);
    preferredBtn->setFocus();
    SetClientHeight(n * LineStep + 38);
}

void TKakuninForm::done(int result)
{
    // Any result other than 1 becomes 2, including the 0 that QDialog's reject gives for Escape or
    // the close box.
    LineDialog::done(result == 1 ? 1 : 2);
}

void TKakuninForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Y) {
        HaiBtn->setFocus();
        done(1);
    } else if (event->key() == Qt::Key_N) {
        IieBtn->setFocus();
        done(2);
    } else {
        LineDialog::keyPressEvent(event);
    }
}
