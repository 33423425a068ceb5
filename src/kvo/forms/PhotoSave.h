#pragma once
// The options of saving the displayed picture: format (JPEG, BMP or the Kvo
// file), JPEG quality, Exif carried over, upper-case extensions, leaving the
// comment out and saving the whole zoomed photo. The dialog edits a working
// copy; the caller takes it back only on OK.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

struct ExportChoices {
    int SaveFormat = 1;  // 1 JPEG, 2 BMP, 3 Kvo file
    int JpegQualityStep = 8;
    bool SaveKeepExif = true;
    bool UpperCaseExtension = false;
    bool SaveWithComment = true;
    bool SaveWholePhoto = false;

    bool operator==(const ExportChoices&) const = default;
};

class TPhotoSaveForm : public QDialog {
    Q_OBJECT
public:
    TPhotoSaveForm(const ExportChoices& choices, bool panorama, QWidget* parent = nullptr);

    const ExportChoices& Choices() const { return working_; }
    void done(int result) override;

    QRadioButton *KvoBtn, *JpegBtn, *BmpBtn;
    QLabel *KvoLbl, *JpegLbl, *GashitsuLbl, *ExifLbl, *BmpLbl, *BmpLbl2, *OomojiLbl, *CommentLbl, *ZentaiLbl;
    QSlider* JpegQBar;
    QCheckBox *ExifChk, *OomojiChk, *CommentChk, *ZentaiChk;
    QPushButton *SuishouBtn, *CancelBtn, *KetteiBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowChoices();

    ExportChoices working_;
    bool showing_ = false;  // the controls are being set: handlers do not write back
};
