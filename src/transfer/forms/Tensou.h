#pragma once
// The options asked before every transfer: where from and where to, and
// whether locked photos, movies and date folders take part. The values are
// read back whichever way the dialog closes; the caller keeps them only
// when the transfer starts.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class TTensouForm : public QDialog {
    Q_OBJECT
public:
    struct Options {
        bool LockedPhotos = false;
        bool Movies = true;
        bool MakeDateFolders = true;
    };
    // toCamera: the date-folder option does not apply and is disabled.
    TTensouForm(const Options& options, bool toCamera, QWidget* parent = nullptr);

    // From- and to-line with the folder text fitted to each label.
    void SetLines(const QString& cameraName, const std::function<QString(int width)>& folderText, bool toCamera);
    Options Values() const;

    QLabel *TensouLbl1 = nullptr, *TensouLbl2 = nullptr, *TensouLbl3 = nullptr;
    QCheckBox *ReadOnlyChk = nullptr, *MovieChk = nullptr, *MakeFolderChk = nullptr;
    QLabel *ReadOnlyLbl = nullptr, *MovieLbl = nullptr, *MakeFolderLbl = nullptr;
    QPushButton *HyoujunBtn = nullptr, *JikkouBtn = nullptr, *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
