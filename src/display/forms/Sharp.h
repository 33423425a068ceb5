#pragma once
// The displayed photo's own sharpness level: one radio button per level,
// "none for this photo", or "follow the global setting".

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <utility>
#include <vector>

class TSharpForm : public QDialog {
    Q_OBJECT
public:
    // Opens with the button of the photo's level checked.
    explicit TSharpForm(int photoSharpness, QWidget* parent = nullptr);

    // The checked level: 4, 6, 8, 10, 12, 16, -1 (none) or 0 (global setting).
    int Level() const;

    QRadioButton *KanariBtn, *DaibuBtn, *TsuyomeBtn, *YayaBtn, *ChuuBtn, *YowameBtn, *NashiBtn,
        *DefaultBtn;
    QPushButton *SHelpBtn, *DefaultSetsumeiBtn, *KetteiBtn, *CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::pair<QRadioButton*, int>> levels_;
};
