/*
 * Builds a dialog of radio buttons, each registered in levels_ with its level, and checks the one
 * matching the photo's level. Level reads the checked button's value back in registration order.
 * Every button is watched by the dialog's event filter, so a press checks the button directly and
 * moves focus to KetteiBtn.
 */
#include "display/forms/Sharp.h"

#include "platform/forms/DialogLook.h"
#include "platform/DialogService.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/WindowPlacement.h"

#include <QEvent>
#include <QMouseEvent>

TSharpForm::TSharpForm(int photoSharpness, QWidget* parent) : QDialog(parent)
{
    using namespace DialogLook;
    Apply(this, QStringLiteral("シャープネス"), 300, 330);
    Label(this, "SharpTitleLbl", QStringLiteral("輪郭補正処理"), {16, 10, 200, 18}, 13);
    // Registers the button with its level and installs the dialog as its event filter, which is
    // how eventFilter sees the presses.
    auto radio = [this](const char* name, const QString& text, int level, int top) {
        QRadioButton* button = Radio(this, name, text, {24, top, 200, 22});
        button->installEventFilter(this);
        levels_.push_back({button, level});
        return button;
    };
    KanariBtn = radio("KanariBtn", QStringLiteral("かなり強め"), 4, 36);
    DaibuBtn = radio("DaibuBtn", QStringLiteral("だいぶ強め"), 6, 60);
    TsuyomeBtn = radio("TsuyomeBtn", QStringLiteral("強め"), 8, 84);
    YayaBtn = radio("YayaBtn", QStringLiteral("やや強め"), 10, 108);
    ChuuBtn = radio("ChuuBtn", QStringLiteral("普通"), 12, 132);
    YowameBtn = radio("YowameBtn", QStringLiteral("弱め"), 16, 156);
    // -1 stands for none and 0 for following the global setting. Both are values Level can return.
    NashiBtn = radio("NashiBtn", QStringLiteral("なし（常に解除）"), -1, 180);
    DefaultBtn = radio("DefaultBtn", QStringLiteral("全体の設定に従う"), 0, 216);
    SHelpBtn = Button(this, "SHelpBtn", QStringLiteral("解説"), {226, 36, 56, 22});
    DefaultSetsumeiBtn = Button(this, "DefaultSetsumeiBtn", QStringLiteral("説明"), {226, 216, 56, 22});
    CancelBtn = CancelButton(this, {110, 290, 84, 26});
    KetteiBtn = KetteiButton(this, {200, 290, 84, 26});

    // DefaultBtn is checked first, and a matching nonzero level replaces it through the radio
    // group. A level of 0, or a value with no button such as 5, leaves DefaultBtn checked.
    DefaultBtn->setChecked(true);
    for (const auto& [button, level] : levels_)
        if (level == photoSharpness && level != 0) button->setChecked(true);

    connect(DefaultSetsumeiBtn, &QPushButton::clicked, this, [] {
        ShowMessageLines({QStringLiteral("「全体の設定に従う」を選択すると、"),
                          QStringLiteral("画面上部の「全シャープネス」メニューで設定した"),
                          QStringLiteral("シャープネスが、この写真に適用されます。")});
    });
    connect(SHelpBtn, &QPushButton::clicked, this, [] {
        ShowMessageLines({QStringLiteral("「シャープネス処理」とは、"),
                          QStringLiteral("写真の輪郭部分をくっきりさせる処理です。"),
                          QStringLiteral("強めにするほど輪郭がはっきりしますが、"),
                          QStringLiteral("強すぎると不自然な写真になります。"),
                          QStringLiteral("ここでの設定は、この写真だけに適用されます。"),
                          QStringLiteral("「なし（常に解除）」を選ぶと、この写真には"),
                          QStringLiteral("シャープネス処理をおこないません。")});
    });
}

// Returns the level of the first checked button in registration order, or 0 when none is checked.
int TSharpForm::Level() const
{
    for (const auto& [button, level] : levels_)
        if (button->isChecked()) return level;
    return 0;
}

bool TSharpForm::eventFilter(QObject* watched, QEvent* event)
{
    // A press anywhere on a level's button chooses it and readies "決定".
    if (event->type() == QEvent::MouseButtonPress) {
        for (const auto& [button, level] : levels_) {
            if (button == watched) {
                button->setChecked(true);
                KetteiBtn->setFocus();
                // Returning true consumes the press, so the button's own press handling never
                // runs. The button is checked here instead.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSharpForm::showEvent(QShowEvent* event)
{
    // The dialog is centred after the base class has shown it.
    QDialog::showEvent(event);
    CentreOnAnchor(this);
}
