#pragma once
// The choice dialog: up to 8 lines and 1..5 buttons, numbered from the right.
// Escape or the close box give 0.

#include "app/forms/LineDialog.h"

#include <array>

class TSelectForm : public LineDialog {
    Q_OBJECT
public:
    TSelectForm(const QStringList& lines, const QStringList& choices);
    std::array<QPushButton*, 5> SBtn{};  // S1Btn..S5Btn
};
