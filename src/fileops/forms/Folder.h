#pragma once
// The folder dialog of a folder tree: rename the selected folder in place,
// or close with 6 (delete it) or 1 (make a new folder inside it) for the
// caller to carry out. Mode 0 serves the photo folder tree on disk; modes 1
// (favourites window) and 2 (add-to-favourites dialog) favourites folders,
// whose paths use "\\" and whose rename the caller's callback does.

#include "folders/FolderLabel.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

class TFolderForm : public QDialog {
    Q_OBJECT
public:
    enum Result { DeleteResult = 6, NewFolderResult = 1, ClosedResult = 2 };

    // rename carries out the rename of the typed name and says whether the
    // dialog may close. anchor: screen point the dialog starts at; bounds:
    // the window it must not pass on the right and at the bottom.
    TFolderForm(const QString& folderPath, bool withButtons, const QPoint& anchor, const QRect& bounds,
                std::function<bool(const QString& typed)> rename, QWidget* parent = nullptr);

    enum Mode { DiskFolder = 0, FavoritesWindowFolder = 1, AddDialogFolder = 2 };
    int FolderDialogMode = DiskFolder;
    // Serves a favourites folder (mode 1 or 2); the root (empty path) cannot
    // be renamed or deleted, only hold a new folder.
    void UseFavoritesFolder(int mode, const QString& favoritesPath);
    // The label's two path lines, each in half the label's width so that
    // both fit it, with the special folders by their display names.
    void ShowPath(const QString& path, const FolderLabelRoles& roles);
    QLabel* FolderLbl;
    QLineEdit* NameEdit;
    QPushButton *HenkouBtn, *DelBtn, *MakeBtn, *TojiruBtn;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Henkou();

    QPoint anchor_;
    QRect bounds_;
    std::function<bool(const QString&)> rename_;
};

// The create-folder dialog: a name (at most 64 characters) and "作成".
class TMakeFolderForm : public QDialog {
    Q_OBJECT
public:
    explicit TMakeFolderForm(QWidget* parent = nullptr);
    QString Name() const { return NameEdit->text(); }
    QLineEdit* NameEdit;
    QPushButton* MakeBtn;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

// The folder path as the dialog's label shows it: the label's two lines run
// together, the second cut to 18 characters.
QString FolderDialogLabel(const QString& line1, const QString& line2);
