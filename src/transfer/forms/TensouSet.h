#pragma once
// The three cameras: a name and a folder each. The dialog works on copies;
// the caller takes Names() and Folders() when it closes with 決定.

#include <QDialog>
#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

class TTensouSetForm : public QDialog {
    Q_OBJECT
public:
    // browseStart: where choosing a folder begins.
    TTensouSetForm(const std::array<QString, 4>& names, const std::array<QString, 4>& folders,
                   const QString& browseStart, QWidget* parent = nullptr);

    // What the rows hold, read when the dialog closes (1..3): a camera with a
    // folder and no name is named after its folder.
    const std::array<QString, 4>& Names() const { return names_; }
    const std::array<QString, 4>& Folders() const { return folders_; }

    std::array<QLineEdit*, 4> CameraEdit{}, FolderEdit{};
    std::array<QPushButton*, 4> ClearNBtn{}, ClearBtn{}, FolderBtn{};
    QPushButton *KetteiBtn = nullptr, *CancelBtn = nullptr;

    // Runs once, when the dialog is first up.
    std::function<void()> FirstActivated;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Browse(int n);
    void ReadRows();

    std::array<QString, 4> names_, folders_;
    QString browseStart_;
    bool activated_ = false;
};
