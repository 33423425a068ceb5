/*
 * Builds the slideshow settings dialog from group boxes placed at fixed positions, fills it from
 * the SlideChoices taken from the viewer state, and reads the controls back into a SlideChoices
 * that SlideOptions::Commit applies when a start button is pressed. Radio buttons, check boxes,
 * group boxes, labels and the dialog itself send their mouse presses through one event filter,
 * which applies a choice on the press and keeps keyboard focus on the start button. Combo boxes
 * return focus there after each change. Show and Choices map the same controls to the same fields
 * in opposite directions, so a control added to one must also be added to the other.
 */
#include "slideshow/forms/Slide.h"

#include "app/ViewerState.h"
#include "platform/DialogService.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

TSlideForm::TSlideForm(ViewerState& state, QWidget* parent) : QDialog(parent), s_(state)
{
    DialogLook::Apply(this, QStringLiteral("スライドショー（自動コマ送り観賞）"), 572, 430);
    BuildControls();
    Show(SlideOptions::ChoicesFrom(state));
    // Full-screen start is disabled while the full-screen view is already open.
    FullStartBtn->setEnabled(!state.FullScreenActive);
    if (parent) {
        const QRect main = parent->window()->frameGeometry();
        // The dialog is centred on the parent's window frame: for a main window at left 100 and
        // width 1000, a dialog 572 wide goes to 100 + 500 − 286 = 314.
        move(main.left() + main.width() / 2 - width() / 2, main.top() + main.height() / 2 - height() / 2);
    }
    StartBtn->setFocus();
}

QGroupBox* TSlideForm::Group(const char* name, const QString& caption, const QRect& bounds)
{
    auto* group = new QGroupBox(caption, this);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(bounds);
    group->setStyleSheet(QStringLiteral("QGroupBox { color: white; font-weight: bold; }"));
    // Filtering the group itself means a press on its empty area also sends focus to the start
    // button, through the last branch of eventFilter.
    group->installEventFilter(this);
    return group;
}

QRadioButton* TSlideForm::Radio(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    QRadioButton* radio = DialogLook::Radio(parent, name, text, bounds);
    radio->installEventFilter(this);
    return radio;
}

QCheckBox* TSlideForm::Check(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QLatin1String(name));
    check->setGeometry(bounds);
    QPalette palette = check->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    check->setPalette(palette);
    check->installEventFilter(this);
    return check;
}

QComboBox* TSlideForm::Box(QWidget* parent, const char* name, const QStringList& items, const QRect& bounds)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setGeometry(bounds);
    box->setFont(UiFont(12));
    // Any change of selection, by mouse or by keys, sends focus back to the start button, so Enter
    // still starts the show.
    connect(box, &QComboBox::currentIndexChanged, this, [this] { StartBtn->setFocus(); });
    return box;
}

void TSlideForm::BuildControls()
{
    BuildStartGroup();
    BuildModeGroups();
    BuildCommentGroups();
    BuildTimeGroup();
    BuildEffectGroup();
    StartBtn = DialogLook::Button(this, "StartBtn", QStringLiteral("スタート"), {150, 390, 100, 30});
    // As the default button, スタート is the one Enter presses.
    StartBtn->setDefault(true);
    FullStartBtn = DialogLook::Button(this, "FullStartBtn", QStringLiteral("全画面スタート"), {260, 390, 140, 30});
    CancelBtn = DialogLook::Button(this, "CancelBtn", QStringLiteral("キャンセル"), {410, 390, 100, 30});
    for (QPushButton* button : {StartBtn, FullStartBtn}) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }
    connect(StartBtn, &QPushButton::clicked, this, [this] { TryCommit(StartResult); });
    connect(FullStartBtn, &QPushButton::clicked, this, [this] { TryCommit(FullStartResult); });
    // Cancel closes with CancelResult and commits nothing, so the state keeps its earlier values.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(CancelResult); });
    installEventFilter(this);
    // Labels get the filter only here, after every Build call has run, so a label created later in
    // the constructor would not be filtered.
    for (QLabel* label : findChildren<QLabel*>()) label->installEventFilter(this);
}

void TSlideForm::BuildStartGroup()
{
    StartGrp = Group("StartGrp", QStringLiteral("開始位置"), {8, 4, 270, 150});
    StartHajimeBtn = Radio(StartGrp, "StartHajimeBtn", QStringLiteral("最初から"), {12, 20, 110, 20});
    StartCursorBtn = Radio(StartGrp, "StartCursorBtn", QStringLiteral("カーソル位置から"), {124, 20, 140, 20});
    DialogLook::Label(StartGrp, "Label4", QStringLiteral("最後の写真表示後"), {12, 46, 200, 18});
    NextFolderChk = Check(StartGrp, "NextFolderChk", QStringLiteral("次のフォルダへ"), {24, 66, 120, 20});
    RepeatChk = Check(StartGrp, "RepeatChk", QStringLiteral("繰り返し観賞"), {146, 66, 120, 20});
    DialogLook::Label(StartGrp, "Label6", QStringLiteral("※キーを押すか写真をクリックで停止します"), {8, 96, 258, 40}, 11)
        ->setWordWrap(true);
}

void TSlideForm::BuildModeGroups()
{
    PanoramicGrp = Group("PanoramicGrp", QStringLiteral("パノラマモード"), {8, 158, 270, 52});
    PanoramicBox = Box(PanoramicGrp, "PanoramicBox",
                       Utf8Lines({"ノーマル（１枚）表示", "パノラマ（２枚）表示", "パノラマ（２枚逆）表示", "パノラマ（４枚）表示"}),
                       {12, 20, 246, 24});
    GashitsuGrp = Group("GashitsuGrp", QStringLiteral("画質モード"), {8, 214, 270, 112});
    KougashitsuBtn = Radio(GashitsuGrp, "KougashitsuBtn", QStringLiteral("高画質"), {12, 20, 100, 20});
    KousokuBtn = Radio(GashitsuGrp, "KousokuBtn", QStringLiteral("高速"), {124, 20, 100, 20});
    DialogLook::Label(GashitsuGrp, "KoukaLbl", QStringLiteral("画質効果"), {12, 50, 70, 18});
    KoukaBox = Box(GashitsuGrp, "KoukaBox", Utf8Lines({"普通", "ｸﾛｰﾑ", "ｾﾋﾟｱ", "白黒"}), {90, 46, 110, 24});
    KoukaBox->setToolTip(QStringLiteral("画質効果は、高画質モードのときに有効です。"));
    DialogLook::Label(GashitsuGrp, "SharpLbl", QStringLiteral("シャープ"), {12, 80, 70, 18});
    SharpBox = Box(GashitsuGrp, "SharpBox", Utf8Lines({"最強", "極強", "強め", "稍強", "普通", "弱め", "なし"}),
                   {90, 76, 110, 24});
    SharpBox->setToolTip(QStringLiteral("シャープネスは、高画質モードのときに有効です。"));
    // toggled fires on both check and uncheck, so choosing 高速 disables the effect and sharpness
    // boxes. Show also sets them directly to match the starting choice.
    connect(KougashitsuBtn, &QRadioButton::toggled, this, [this](bool on) { SetQualityBoxesEnabled(on); });
}

void TSlideForm::BuildCommentGroups()
{
    CommentGrp = Group("CommentGrp", QStringLiteral("コメント"), {8, 330, 270, 50});
    CommentOkBtn = Radio(CommentGrp, "CommentOkBtn", QStringLiteral("表示"), {12, 22, 100, 20});
    CommentNoBtn = Radio(CommentGrp, "CommentNoBtn", QStringLiteral("非表示"), {124, 22, 100, 20});
    CommentIchiGrp = Group("CommentIchiGrp", QStringLiteral("表示位置"), {286, 4, 278, 100});
    ShitaBtn = Radio(CommentIchiGrp, "ShitaBtn", QStringLiteral("下部"), {12, 20, 62, 20});
    UeBtn = Radio(CommentIchiGrp, "UeBtn", QStringLiteral("上部"), {76, 20, 62, 20});
    HidariBtn = Radio(CommentIchiGrp, "HidariBtn", QStringLiteral("左側"), {140, 20, 62, 20});
    MigiBtn = Radio(CommentIchiGrp, "MigiBtn", QStringLiteral("右側"), {204, 20, 62, 20});
    DialogLook::Label(CommentIchiGrp, "Label1", QStringLiteral("※コメント位置を固定されている写真"), {12, 48, 258, 18}, 11);
    DialogLook::Label(CommentIchiGrp, "Label2", QStringLiteral("には影響しません"), {24, 70, 240, 18}, 11);
}

void TSlideForm::BuildTimeGroup()
{
    KankakuGrp = Group("KankakuGrp", QStringLiteral("１枚表示時間"), {286, 108, 278, 80});
    Time1Btn = Radio(KankakuGrp, "Time1Btn", QStringLiteral("１秒"), {12, 20, 50, 20});
    Time5Btn = Radio(KankakuGrp, "Time5Btn", QStringLiteral("５秒"), {64, 20, 50, 20});
    Time10Btn = Radio(KankakuGrp, "Time10Btn", QStringLiteral("10秒"), {116, 20, 50, 20});
    Time30Btn = Radio(KankakuGrp, "Time30Btn", QStringLiteral("30秒"), {168, 20, 50, 20});
    Time60Btn = Radio(KankakuGrp, "Time60Btn", QStringLiteral("60秒"), {220, 20, 54, 20});
    TimeNiniBtn = Radio(KankakuGrp, "TimeNiniBtn", QStringLiteral("任意"), {12, 48, 60, 20});
    TimeNiniEdit = new QLineEdit(KankakuGrp);
    TimeNiniEdit->setObjectName(QStringLiteral("TimeNiniEdit"));
    TimeNiniEdit->setGeometry(76, 46, 60, 24);
    TimeNiniEdit->setMaxLength(5);
    TimeNiniEdit->setFont(UiFont(12));
    TimeNiniEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    DialogLook::Label(KankakuGrp, "ByouLbl", QStringLiteral("秒"), {140, 50, 30, 18});
}

void TSlideForm::BuildEffectGroup()
{
    KoukaGrp = Group("KoukaGrp", QStringLiteral("表示効果"), {286, 192, 278, 188});
    const QStringList speeds5 = Utf8Lines({"速さ５（速い）", "速さ４", "速さ３（標準）", "速さ２", "速さ１（繊細）"});
    PageBtn = Radio(KoukaGrp, "PageBtn", QStringLiteral("ページめくり"), {12, 20, 200, 20});
    PHoukouBox = Box(KoukaGrp, "PHoukouBox", Utf8Lines({"左から", "右から", "上から", "下から"}), {28, 42, 100, 24});
    // This list marks 標準 at index 3, while speeds5 marks it at index 2. Transitions::Settings
    // defaults pageSpeed to 3 and the other two speeds to 2.
    PSpeedBox = Box(KoukaGrp, "PSpeedBox", Utf8Lines({"速さ５（速い）", "速さ４", "速さ３", "速さ２（標準）", "速さ１（繊細）"}),
                    {134, 42, 134, 24});
    FadeBtn = Radio(KoukaGrp, "FadeBtn", QStringLiteral("フェードアウトイン"), {12, 70, 200, 20});
    FInOutBox = Box(KoukaGrp, "FInOutBox", Utf8Lines({"アウト＆イン", "アウト→イン", "インのみ", "アウトのみ"}),
                    {28, 92, 100, 24});
    FSpeedBox = Box(KoukaGrp, "FSpeedBox", speeds5, {134, 92, 134, 24});
    HoshizunaBtn = Radio(KoukaGrp, "HoshizunaBtn", QStringLiteral("星砂効果"), {12, 122, 110, 20});
    HSpeedBox = Box(KoukaGrp, "HSpeedBox", speeds5, {134, 120, 134, 24});
    KoukaNoBtn = Radio(KoukaGrp, "KoukaNoBtn", QStringLiteral("効果なし"), {12, 156, 110, 20});
}

void TSlideForm::Show(const SlideChoices& c)
{
    (c.StartFromFirst ? StartHajimeBtn : StartCursorBtn)->setChecked(true);
    NextFolderChk->setChecked(c.NextFolder);
    RepeatChk->setChecked(c.Repeat);
    PanoramicBox->setCurrentIndex(c.Panorama);
    KoukaBox->setCurrentIndex(c.Effect);
    SharpBox->setCurrentIndex(c.SharpIndex);
    (c.HighQuality ? KougashitsuBtn : KousokuBtn)->setChecked(true);
    SetQualityBoxesEnabled(c.HighQuality);
    (c.CommentOn ? CommentOkBtn : CommentNoBtn)->setChecked(true);
    QRadioButton* positions[] = {ShitaBtn, UeBtn, HidariBtn, MigiBtn};
    // CommentPosition runs from 1 to 4 (下部, 上部, 左側, 右側), hence the −1; Choices maps back the same
    // way.
    positions[c.CommentPosition - 1]->setChecked(true);
    // An Interval of 0 means the free time. Any value not listed, such as 15, checks the 10-second
    // button.
    switch (c.Interval) {
    case 0: TimeNiniBtn->setChecked(true); break;
    case 1: Time1Btn->setChecked(true); break;
    case 5: Time5Btn->setChecked(true); break;
    case 30: Time30Btn->setChecked(true); break;
    case 60: Time60Btn->setChecked(true); break;
    default: Time10Btn->setChecked(true); break;
    }
    TimeNiniEdit->setText(c.FreeText);
    QRadioButton* effects[] = {KoukaNoBtn, HoshizunaBtn, PageBtn, FadeBtn};
    // The index order (none, star sand, page turn, fade) matches Transitions::Effect, 0 to 3.
    effects[c.SlideEffect]->setChecked(true);
    HSpeedBox->setCurrentIndex(c.StarSandSpeed);
    PHoukouBox->setCurrentIndex(c.PageDirection);
    PSpeedBox->setCurrentIndex(c.PageSpeed);
    FInOutBox->setCurrentIndex(c.FadeMode);
    FSpeedBox->setCurrentIndex(c.FadeSpeed);
}

SlideChoices TSlideForm::Choices() const
{
    SlideChoices c;
    c.StartFromFirst = StartHajimeBtn->isChecked();
    c.NextFolder = NextFolderChk->isChecked();
    c.Repeat = RepeatChk->isChecked();
    c.Panorama = PanoramicBox->currentIndex();
    c.HighQuality = KougashitsuBtn->isChecked();
    c.Effect = KoukaBox->currentIndex();
    c.SharpIndex = SharpBox->currentIndex();
    c.CommentOn = CommentOkBtn->isChecked();
    // When no position button is checked the result is 1, the same value Show maps to 下部.
    c.CommentPosition = UeBtn->isChecked() ? 2 : HidariBtn->isChecked() ? 3 : MigiBtn->isChecked() ? 4 : 1;
    // 0 marks the free time, whose seconds come from FreeText; with none of these buttons checked
    // the result is 10.
    c.Interval = Time1Btn->isChecked()    ? 1
                 : Time5Btn->isChecked()  ? 5
                 : Time30Btn->isChecked() ? 30
                 : Time60Btn->isChecked() ? 60
                 : TimeNiniBtn->isChecked() ? 0
                                            : 10;
    // The text is passed as typed, and Commit decides whether it is a valid number of seconds.
    c.FreeText = TimeNiniEdit->text();
    c.SlideEffect = HoshizunaBtn->isChecked() ? 1 : PageBtn->isChecked() ? 2 : FadeBtn->isChecked() ? 3 : 0;
    c.StarSandSpeed = HSpeedBox->currentIndex();
    c.PageDirection = PHoukouBox->currentIndex();
    c.PageSpeed = PSpeedBox->currentIndex();
    c.FadeMode = FInOutBox->currentIndex();
    c.FadeSpeed = FSpeedBox->currentIndex();
    return c;
}

bool TSlideForm::TryCommit(int result)
{
    // Commit returns false when the free time is not accepted. The dialog then stays open with
    // focus in the edit box and all of its text (at most 5 characters) selected for retyping.
    if (!SlideOptions::Commit(Choices(), s_)) {
        ShowMessageLines({QStringLiteral("表示間隔の秒数は"), QStringLiteral("１秒以上の整数が指定できます。")});
        TimeNiniEdit->setFocus();
        TimeNiniEdit->setSelection(0, 5);
        return false;
    }
    done(result);
    return true;
}

void TSlideForm::SetQualityBoxesEnabled(bool enabled)
{
    KoukaBox->setEnabled(enabled);
    SharpBox->setEnabled(enabled);
}

bool TSlideForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses are handled here; every other event gets QDialog's default handling.
    if (event->type() != QEvent::MouseButtonPress) return QDialog::eventFilter(watched, event);
    // Choices take effect on the press, and the keyboard stays on the start button.
    if (auto* radio = qobject_cast<QRadioButton*>(watched); radio && radio->isEnabled()) {
        radio->setChecked(true);
        StartBtn->setFocus();
        return true;
    }
    if (auto* check = qobject_cast<QCheckBox*>(watched); check && check->isEnabled()) {
        // The box flips on the press, and because the press is swallowed, the box's own click
        // handling does not toggle it again.
        check->toggle();
        StartBtn->setFocus();
        return true;
    }
    // Any other press, on a label, a group, the dialog background or a disabled button, moves
    // focus to the start button and is then passed on as usual.
    StartBtn->setFocus();
    return QDialog::eventFilter(watched, event);
}
