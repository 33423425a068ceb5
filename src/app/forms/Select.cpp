/*
 * Builds the choice dialog from LineDialog, with one button per choice, up to five, laid out from
 * right to left under the lines.
 */
#include "app/forms/Select.h"

TSelectForm::TSelectForm(const QStringList& lines, const QStringList& choices)
    : LineDialog(QStringLiteral("選択"), 8, lines)
{
    setObjectName(QStringLiteral("SelectForm"));
    static constexpr int lefts[5] = {309, 237, 165, 93, 21};
    const int n = LineCount();
    // At least one button always shows: no choices give 1 (with an empty caption), and 7 choices
    // give 5.
    const int m = std::clamp<int>(choices.size(), 1, 5);
    for (int k = 1; k <= 5; ++k) {
        // lefts runs from right to left, so S1 is the rightmost button and the default.
        QPushButton* button = AddButton(choices.value(k - 1), k, lefts[k - 1], n * LineStep + 11);
        button->setObjectName(QStringLiteral("S%1Btn").arg(k));
        button->setVisible(k <= m);
        SBtn[k - 1] = button;
    }
    SBtn[0]->setDefault(true);
    SetClientHeight(n * LineStep + 41);
}
