#pragma once
// The arbitrary view size: width and height typed in (optionally tied to
// the displayed photo's aspect ratio) and the window layout that holds it.
// OK is refused, with a message, until the size fits its layout.

#include "layout/SizeInput.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

struct ViewerState;

class TSizeInputForm : public QDialog {
    Q_OBJECT
public:
    // Reads the displayed photo and the stored size from the state; a
    // stored width of 0 becomes 800 there.
    explicit TSizeInputForm(ViewerState& state, QWidget* parent = nullptr);

    int ViewWidth() const { return SizeInput::EditValue(WidthEdit->text()); }
    int ViewHeight() const { return SizeInput::EditValue(HeightEdit->text()); }
    SizeInput::WindowChoice Choice() const;

    QLabel *GensunMidashiLbl, *GensunLbl, *KeepLbl;
    QCheckBox* KeepChk;
    QLineEdit *WidthEdit, *HeightEdit;
    QPushButton *WClearBtn, *HClearBtn, *KetteiBtn, *CancelBtn;
    QRadioButton *WinAutoBtn, *Win480Btn, *Win640Btn, *Win800Btn, *Win1024Btn;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SideChanged(QLineEdit* edit, QLineEdit* other, bool isWidth);
    void ClearSide(QLineEdit* edit, QLineEdit* other, bool isWidth);
    std::array<QRadioButton*, 5> Radios() const
    {
        return {WinAutoBtn, Win480Btn, Win640Btn, Win800Btn, Win1024Btn};
    }

    int referenceWidth_ = 0, referenceHeight_ = 0;
    bool reacting_ = false;  // the edits' handlers react only to the user
};
