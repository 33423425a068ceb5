// The folder dialog's captions as drawn: its longest button captions were
// laid out for narrower glyphs than the CJK font has, and were cut off.
#include "fileops/forms/Folder.h"
#include "platform/forms/PanelControls.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(FolderDialog, EveryButtonCaptionFitsItsButton)
{
    TFolderForm dialog(QStringLiteral("/home/user/写真/旅行"), true, QPoint(100, 100), QRect(0, 0, 1280, 900), {});
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    ASSERT_GE(buttons.size(), 4);
    for (const QPushButton* button : buttons)
        EXPECT_TRUE(PanelControls::CaptionFits(button)) << button->objectName().toStdString() << " \""
                                                         << button->text().toStdString() << "\"";
}
