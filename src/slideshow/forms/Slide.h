#pragma once
// The slideshow settings dialog: where to start, what follows the last
// photo, panorama, quality, comments, display time and the transition.
// Closes with 1 ("スタート"), 99 ("全画面スタート") or 2 (cancel); only a
// start commits the choices, and only when the free time is valid.

#include "slideshow/SlideOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ViewerState;

class TSlideForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int StartResult = 1, FullStartResult = 99, CancelResult = 2;

    TSlideForm(ViewerState& state, QWidget* parent);

    // The choices as the controls show them.
    SlideChoices Choices() const;
    // "スタート" / "全画面スタート": false (message shown, dialog open) when the free time is invalid.
    bool TryCommit(int result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildStartGroup();
    void BuildModeGroups();
    void BuildCommentGroups();
    void BuildTimeGroup();
    void BuildEffectGroup();
    void Show(const SlideChoices& c);
    void SetQualityBoxesEnabled(bool enabled);
    QGroupBox* Group(const char* name, const QString& caption, const QRect& bounds);
    QRadioButton* Radio(QWidget* parent, const char* name, const QString& text, const QRect& bounds);
    QComboBox* Box(QWidget* parent, const char* name, const QStringList& items, const QRect& bounds);
    QCheckBox* Check(QWidget* parent, const char* name, const QString& text, const QRect& bounds);

    ViewerState& s_;
    QGroupBox *StartGrp = nullptr, *PanoramicGrp = nullptr, *GashitsuGrp = nullptr, *CommentGrp = nullptr,
              *CommentIchiGrp = nullptr, *KankakuGrp = nullptr, *KoukaGrp = nullptr;
    QRadioButton *StartHajimeBtn = nullptr, *StartCursorBtn = nullptr, *KougashitsuBtn = nullptr,
                 *KousokuBtn = nullptr, *CommentOkBtn = nullptr, *CommentNoBtn = nullptr, *ShitaBtn = nullptr,
                 *UeBtn = nullptr, *HidariBtn = nullptr, *MigiBtn = nullptr, *Time1Btn = nullptr,
                 *Time5Btn = nullptr, *Time10Btn = nullptr, *Time30Btn = nullptr, *Time60Btn = nullptr,
                 *TimeNiniBtn = nullptr, *PageBtn = nullptr, *FadeBtn = nullptr, *HoshizunaBtn = nullptr,
                 *KoukaNoBtn = nullptr;
    QCheckBox *NextFolderChk = nullptr, *RepeatChk = nullptr;
    QComboBox *PanoramicBox = nullptr, *KoukaBox = nullptr, *SharpBox = nullptr, *PHoukouBox = nullptr,
              *PSpeedBox = nullptr, *FInOutBox = nullptr, *FSpeedBox = nullptr, *HSpeedBox = nullptr;
    QLineEdit* TimeNiniEdit = nullptr;
    QPushButton *StartBtn = nullptr, *FullStartBtn = nullptr, *CancelBtn = nullptr;
};
