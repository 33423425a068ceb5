#pragma once
// The rename dialog: the present name and an edit for the new one. A name
// with a character that may not be used is refused while the dialog stays
// open; the caller reads the accepted name.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TRenameForm : public QDialog {
    Q_OBJECT
public:
    explicit TRenameForm(const QString& name, QWidget* parent = nullptr);

    QString NewName() const { return NewNameEdit->text(); }

    QLabel* OldNameLbl;
    QLineEdit* NewNameEdit;
    QPushButton *ClearBtn, *CancelBtn, *KetteiBtn;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};
