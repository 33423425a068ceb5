#pragma once
// Typing a magnification: shows the photo's size and the current percent;
// the caller reads the typed text.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TBairitsuForm : public QDialog {
    Q_OBJECT
public:
    TBairitsuForm(int imageWidth, int imageHeight, int zoomPercent, QWidget* parent = nullptr);

    QString Text() const { return RitsuEdit->text(); }

    QLabel* GensunLbl;
    QLineEdit* RitsuEdit;
    QPushButton *ClearBtn, *KetteiBtn, *CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;
};
