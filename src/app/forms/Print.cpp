/*
 * Builds the message dialog from LineDialog with one default close button at the right under the
 * lines; Escape or the close box also return 1.
 */
#include "app/forms/Print.h"

TPrintForm::TPrintForm(const QStringList& lines) : LineDialog(QStringLiteral("Kuvolia"), 12, lines)
{
    setObjectName(QStringLiteral("PrintForm"));
    const int n = LineCount();
    // The button sits one gap under the last line: with 3 lines its top is 3 * LineStep + 11.
    TojiruBtn = AddButton(QStringLiteral("閉じる"), 1, DesignWidth - ButtonWidth - 21, n * LineStep + 11);
    TojiruBtn->setObjectName(QStringLiteral("TojiruBtn"));
    TojiruBtn->setDefault(true);
    SetClientHeight(n * LineStep + 40);
}

void TPrintForm::reject()
{
    done(1);  // the close button is also the cancel button
}
