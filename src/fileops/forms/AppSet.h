#pragma once
// The settings of the three applications: each slot shows its desktop
// entry's name or "（未設定）", can be cleared or chosen from the system's or
// the user's applications folder. The slots change only on "決定".

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct FolderPlaces;

class TAppSetForm : public QDialog {
    Q_OBJECT
public:
    TAppSetForm(const std::array<QString, 4>& paths, const FolderPlaces& places, QWidget* parent = nullptr);

    // The slots as they are when the dialog closes (1..3).
    const std::array<QString, 4>& Paths() const { return working_; }

    std::array<QLineEdit*, 4> AppEdit{};
    std::array<QPushButton*, 4> ClearBtn{}, FolderBtn{};
    QCheckBox* AllUserChk = nullptr;
    QPushButton *CancelBtn = nullptr, *KetteiBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Show(int n);
    void Choose(int n);

    std::array<QString, 4> working_;
    QString allUsersFolder_, userFolder_;
};
