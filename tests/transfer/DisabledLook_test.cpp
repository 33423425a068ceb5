// Disabled controls look disabled: on the green dialogs and the dark panels
// their captions are drawn dimmer than the enabled ones beside them.
#include "platform/forms/PanelControls.h"
#include "transfer/forms/Tensou.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The lightest pixel of the control as drawn: its caption's colour.
int Brightest(QWidget* control)
{
    const QImage image = control->grab().toImage();
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) brightest = std::max(brightest, qGray(image.pixel(x, y)));
    return brightest;
}

// The darkest pixel inside the button's frame: its caption's colour.
int Darkest(QWidget* button)
{
    const QImage image = button->grab().toImage();
    int darkest = 255;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

}  // namespace

// Towards the camera the date-folder option does not apply: its label is
// greyed, the others stay white.
TEST(DisabledLook, TheTransferDialogGreysTheDateFolderLabel)
{
    TTensouForm dialog({}, true);
    dialog.show();
    QApplication::processEvents();
    auto* dateFolders = dialog.findChild<QLabel*>("MakeFolderLbl");
    auto* movies = dialog.findChild<QLabel*>("MovieLbl");
    ASSERT_TRUE(dateFolders && movies);
    ASSERT_FALSE(dateFolders->isEnabled());
    EXPECT_GT(Brightest(movies), 240);
    EXPECT_LT(Brightest(dateFolders), 200);
}

TEST(DisabledLook, PanelLabelsAndButtonsDimWhenDisabled)
{
    QWidget* panel = PanelControls::Panel(nullptr, "Pnl", PanelControls::PanelColour);
    panel->resize(200, 100);
    QLabel* label = PanelControls::Label(panel, "Lbl", QStringLiteral("写真"), {4, 4, 60, 16});
    QPushButton* button = PanelControls::Button(panel, "Btn", QStringLiteral("解除"), {4, 30, 40, 22});
    panel->show();
    QApplication::processEvents();
    const int labelOn = Brightest(label), buttonOn = Darkest(button);
    label->setEnabled(false);
    button->setEnabled(false);
    EXPECT_LT(Brightest(label), labelOn - 60);
    EXPECT_GT(Darkest(button), buttonOn + 60);
    delete panel;
}
