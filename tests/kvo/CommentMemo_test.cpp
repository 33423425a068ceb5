// The comment box of the Kvo save dialog: 200 x 110 pixels with a 12-pixel
// fixed-pitch font, so that its eight lines hold the 127 full-width (255
// half-width) characters the dialog promises, typed one by one.
#include "app/ViewerState.h"
#include "kvo/forms/KvoSave.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

class CommentMemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s->CommandsEnabled = true;
        s->DisplayedFolder = photos.path();
        s->DisplayedPhoto = "a.jpg";
        form = std::make_unique<TKvoSaveForm>(*s, KvoCommandHooks{});
        form->show();
        QApplication::processEvents();
    }

    // Types the characters one at a time at the end, as the keyboard does.
    void Type(const QString& text)
    {
        for (QChar c : text) {
            form->CommentMemo->moveCursor(QTextCursor::End);
            form->CommentMemo->insertPlainText(QString(c));
        }
    }

    TempFolder photos;
    ScriptedDialogs dialogs;
    std::unique_ptr<ViewerState> s = std::make_unique<ViewerState>();
    std::unique_ptr<TKvoSaveForm> form;
};

TEST_F(CommentMemoTest, EightLinesHoldTheCharactersTheDialogPromises)
{
    const struct {
        const char* name;
        QChar c;
        int fits;  // eight lines of 16 full-width or 33 half-width characters
    } cases[] = {{"full-width", QChar(0x3042), 128}, {"half-width", QChar('a'), 264}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->CommentMemo->clear();
        dialogs.shown.clear();
        Type(QString(c.fits, c.c));
        EXPECT_TRUE(dialogs.shown.isEmpty());
        EXPECT_EQ(form->CommentMemo->toPlainText().size(), c.fits);

        Type(QString(c.c));  // the first character of a ninth line
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0][0], "コメントの長さが、範囲を超えています。");
        EXPECT_EQ(form->CommentMemo->toPlainText(), QString(c.fits, c.c));
    }
}

}  // namespace
