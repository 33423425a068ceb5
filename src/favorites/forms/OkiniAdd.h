#pragma once
// The add-to-favourites dialog: choose a favourites folder in a tree (and
// make, rename or delete folders there), edit the favourite's name, and
// "決定" adds the photo on display. Accepted = added; LastAddedFavorite is
// then the new key.

#include <QDialog>

class FavoriteStore;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct ViewerState;

class TOkiniAddForm : public QDialog {
    Q_OBJECT
public:
    TOkiniAddForm(ViewerState& state, FavoriteStore& store, QWidget* parent = nullptr);

    QTreeWidget* OAFolderTree;
    QLineEdit* NameEdit;
    QPushButton *MakeBtn, *ClearBtn, *KetteiBtn, *DummyBtn;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void Rebuild(const QString& select);
    void SelectNode(QTreeWidgetItem* item, bool fromExpand);
    void TreePress(QMouseEvent* event);
    void MakeFolder();

    ViewerState& state_;
    FavoriteStore& store_;
    QWidget* folderPnl_;
    bool built_ = false;
    bool ignoreNextPress_ = false;
};
