/*
 * Builds the save-options dialog over a working copy of the caller's choices and keeps the copy
 * and the controls in step. ShowChoices pushes working_ into the controls while showing_ is
 * raised, so the toggled and valueChanged handlers, which otherwise write each change back into
 * working_, stay quiet. Clicks on the text labels are caught by eventFilter and passed on to the
 * matching radio button or check box. Each choice moves focus to the OK button. The
 * recommended-settings button replaces working_ with a default ExportChoices and shows it again.
 */
#include "kvo/forms/PhotoSave.h"

#include "kvo/ExportImage.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/InputMethod.h"

#include <QEvent>

// working_ starts as a copy of choices; the caller's object is only read, and Choices() hands back
// the edited copy.
TPhotoSaveForm::TPhotoSaveForm(const ExportChoices& choices, bool panorama, QWidget* parent)
    : QDialog(parent), working_(choices)
{
    using namespace DialogLook;
    Apply(this, QStringLiteral("表示されている状態で写真を保存"), 440, 330);
    // Both helpers create a child control with an object name and a fixed geometry and no text;
    // the captions are separate labels, and eventFilter routes clicks on them.
    auto radio = [this](const char* name, const QRect& at) {
        auto* button = new QRadioButton(this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(at);
        return button;
    };
    auto check = [this](const char* name, const QRect& at) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(at);
        return box;
    };
    KvoBtn = radio("KvoBtn", {12, 12, 18, 18});
    KvoLbl = Label(this, "KvoLbl", QStringLiteral("Kuvo形式（.kvo）保存"), {32, 13, 200, 16});
    Label(this, "KvoSetsumeiLbl1", QStringLiteral("（写真と同じフォルダに、拡大縮小・明るさなどの情報ファイル"), {32, 31, 400, 14}, 10);
    Label(this, "KvoSetsumeiLbl2", QStringLiteral("を保存します。次回起動時も、今と同じ状態で表示されるよ"), {32, 45, 400, 14}, 10);
    Label(this, "KvoSetsumeiLbl3", QStringLiteral("うになります。ファイルサイズも極小さく済みます。）"), {32, 59, 400, 14}, 10);
    JpegBtn = radio("JpegBtn", {12, 86, 18, 18});
    JpegLbl = Label(this, "JpegLbl", QStringLiteral("JPEG保存"), {32, 87, 100, 16});
    GashitsuLbl = Label(this, "GashitsuLbl", QString(), {40, 112, 70, 16});
    Label(this, "KouasshukuLbl", QStringLiteral("高圧縮"), {112, 112, 50, 16}, 10);
    JpegQBar = new QSlider(Qt::Horizontal, this);
    JpegQBar->setObjectName(QStringLiteral("JpegQBar"));
    // Steps 1 to 10 are the range of ExportChoices::JpegQualityStep, whose default is 8.
    JpegQBar->setRange(1, 10);
    // A tick per step, and a click on the track moves one step, not a page of ten.
    JpegQBar->setTickPosition(QSlider::TicksAbove);
    JpegQBar->setTickInterval(1);
    JpegQBar->setPageStep(1);
    // Without focus, the slider does not take keyboard focus away from the OK button.
    JpegQBar->setFocusPolicy(Qt::NoFocus);
    JpegQBar->setGeometry(160, 106, 180, 26);
    Label(this, "KougashitsuLbl", QStringLiteral("高画質"), {346, 112, 50, 16}, 10);
    ExifChk = check("ExifChk", {40, 138, 18, 18});
    ExifLbl = Label(this, "ExifLbl", QStringLiteral("Exif情報を添付"), {60, 139, 200, 16});
    BmpBtn = radio("BmpBtn", {12, 168, 18, 18});
    BmpLbl = Label(this, "BmpLbl", QStringLiteral("BMP保存"), {32, 169, 80, 16});
    BmpLbl2 = Label(this, "BmpLbl2", QStringLiteral("（非圧縮）"), {110, 169, 100, 16});
    OomojiChk = check("OomojiChk", {12, 200, 18, 18});
    OomojiLbl = Label(this, "OomojiLbl", QStringLiteral("拡張子を大文字"), {32, 201, 150, 16});
    OomojiChk->setToolTip(QStringLiteral("ここをチェックすると、拡張子を大文字にして保存します。"));
    OomojiLbl->setToolTip(OomojiChk->toolTip());
    CommentChk = check("CommentChk", {12, 224, 18, 18});
    CommentLbl = Label(this, "CommentLbl", QStringLiteral("コメント非表示"), {32, 225, 150, 16});
    CommentChk->setToolTip(QStringLiteral(
        "ここをチェックすると、コメント入りの写真の場合でも、コメント抜きの画像で保存します。「Kuvo形式（.kvo）」で保存の場合は、このチェックは影響しません。"));
    CommentLbl->setToolTip(CommentChk->toolTip());
    ZentaiChk = check("ZentaiChk", {12, 248, 18, 18});
    ZentaiLbl = Label(this, "ZentaiLbl", QStringLiteral("写真全体で保存"), {32, 249, 150, 16});
    // For a panorama, the whole-photo box and its label are disabled. ShowChoices still shows the
    // stored SaveWholePhoto value, and eventFilter ignores clicks on the label.
    ZentaiChk->setEnabled(!panorama);
    ZentaiLbl->setEnabled(!panorama);
    SuishouBtn = Button(this, "SuishouBtn", QStringLiteral("推奨設定"), {12, 290, 90, 26});
    CancelBtn = CancelButton(this, {250, 290, 84, 26});
    KetteiBtn = KetteiButton(this, {340, 290, 84, 26});

    // Labels report their mouse presses here. The slider is watched only for the hover that moves
    // focus to OK.
    for (QLabel* label : {KvoLbl, JpegLbl, ExifLbl, BmpLbl, BmpLbl2, OomojiLbl, CommentLbl, ZentaiLbl})
        label->installEventFilter(this);
    JpegQBar->installEventFilter(this);

    // Returns a handler for one format number. toggled fires both for the button being unchecked
    // and for the one being checked, so only on == true writes SaveFormat, and never while
    // ShowChoices runs.
    auto format = [this](int value) {
        return [this, value](bool on) {
            if (on && !showing_) working_.SaveFormat = value;
            KetteiBtn->setFocus();
        };
    };
    connect(KvoBtn, &QRadioButton::toggled, this, format(3));
    connect(JpegBtn, &QRadioButton::toggled, this, format(1));
    connect(BmpBtn, &QRadioButton::toggled, this, format(2));
    // The quality caption follows the slider even during ShowChoices; only the stored step is
    // guarded.
    connect(JpegQBar, &QSlider::valueChanged, this, [this](int step) {
        GashitsuLbl->setText(ExportImage::QualityLabel(step));
        if (!showing_) working_.JpegQualityStep = step;
    });
    // Builds a handler that writes one bool field through a member pointer. inverted serves the
    // comment box, whose tick means leaving the comment out: ticked true with inverted true stores
    // SaveWithComment = false.
    auto flag = [this](bool ExportChoices::*field, bool inverted) {
        return [this, field, inverted](bool ticked) {
            if (!showing_) working_.*field = ticked != inverted;
            KetteiBtn->setFocus();
        };
    };
    connect(ExifChk, &QCheckBox::toggled, this, flag(&ExportChoices::SaveKeepExif, false));
    connect(OomojiChk, &QCheckBox::toggled, this, flag(&ExportChoices::UpperCaseExtension, false));
    connect(CommentChk, &QCheckBox::toggled, this, flag(&ExportChoices::SaveWithComment, true));
    connect(ZentaiChk, &QCheckBox::toggled, this, flag(&ExportChoices::SaveWholePhoto, false));
    connect(SuishouBtn, &QPushButton::clicked, this, [this] {
        working_ = ExportChoices{};  // JPEG, step 8, Exif, lower case, comment, visible part
        ShowChoices();
        KetteiBtn->setFocus();
    });
    // Shows the caller's values once every handler is connected.
    ShowChoices();
}

void TPhotoSaveForm::ShowChoices()
{
    showing_ = true;
    KvoBtn->setChecked(working_.SaveFormat == 3);
    JpegBtn->setChecked(working_.SaveFormat == 1);
    BmpBtn->setChecked(working_.SaveFormat == 2);
    JpegQBar->setValue(working_.JpegQualityStep);
    // setValue emits valueChanged only when the value changes, so the caption is set here too for
    // a slider that already stood at this step.
    GashitsuLbl->setText(ExportImage::QualityLabel(working_.JpegQualityStep));
    ExifChk->setChecked(working_.SaveKeepExif);
    ZentaiChk->setChecked(working_.SaveWholePhoto);
    OomojiChk->setChecked(working_.UpperCaseExtension);
    // The box shows the inverse of SaveWithComment.
    CommentChk->setChecked(!working_.SaveWithComment);
    showing_ = false;
}

bool TPhotoSaveForm::eventFilter(QObject* watched, QEvent* event)
{
    // Hovering over the slider moves focus to OK. Every event other than a mouse press goes to the
    // base filter.
    if (watched == JpegQBar && event->type() == QEvent::Enter) KetteiBtn->setFocus();
    if (event->type() != QEvent::MouseButtonPress) return QDialog::eventFilter(watched, event);
    // A click on a label works its button.
    const std::pair<QObject*, QAbstractButton*> pairs[] = {
        {KvoLbl, KvoBtn}, {JpegLbl, JpegBtn}, {BmpLbl, BmpBtn}, {BmpLbl2, BmpBtn}, {ExifLbl, ExifChk},
        {OomojiLbl, OomojiChk}, {CommentLbl, CommentChk}, {ZentaiLbl, ZentaiChk}};
    // A press on a mapped label is always consumed, even when its button is disabled, and focus
    // moves to OK. A radio is only ever checked, so a click on the label of the current format
    // changes nothing, while a check box flips.
    for (const auto& [label, button] : pairs) {
        if (label != watched) continue;
        if (button->isEnabled()) {
            if (qobject_cast<QRadioButton*>(button)) button->setChecked(true);
            else button->toggle();
        }
        KetteiBtn->setFocus();
        return true;
    }
    // Presses on watched objects that are not mapped labels, such as the slider, keep their normal
    // handling.
    return QDialog::eventFilter(watched, event);
}

void TPhotoSaveForm::done(int result)
{
    // Every close, accepted or not, passes through here, so the input method is closed before the
    // base class ends the dialog.
    CloseInputMethod(this);
    QDialog::done(result);
}
