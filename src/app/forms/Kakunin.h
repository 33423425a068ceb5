#pragma once
// The confirmation dialog: up to 8 lines, "はい" (1) and "いいえ" (2).
// Y and N answer from the keyboard; any other way of closing gives 2.

#include "app/forms/LineDialog.h"

class TKakuninForm : public LineDialog {
    Q_OBJECT
public:
    // The button Return presses.
    enum class Default { Yes, No };
    explicit TKakuninForm(const QStringList& lines, Default preferred = Default::Yes);
    QPushButton* HaiBtn;
    QPushButton* IieBtn;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
