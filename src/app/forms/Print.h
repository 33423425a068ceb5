#pragma once
// The message dialog: up to 12 lines and a "閉じる" button.

#include "app/forms/LineDialog.h"

class TPrintForm : public LineDialog {
    Q_OBJECT
public:
    explicit TPrintForm(const QStringList& lines);
    QPushButton* TojiruBtn;

protected:
    void reject() override;
};
