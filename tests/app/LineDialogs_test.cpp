/*
 * Tests three dialogs built from a list of text lines: a message form, a yes/no confirmation and a
 * choice between captioned buttons. Each dialog sets its height and button positions from its line
 * count, and each way of closing it leaves a fixed result code. Press delivers a key
 * synchronously, so a test can read the result as soon as Press returns.
 */
#include "app/forms/Kakunin.h"
#include "app/forms/Print.h"
#include "app/forms/Select.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

void Press(QWidget* w, int key)
{
    // The event can live on the stack because sendEvent handles it before returning.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

}  // namespace

TEST(LineDialogs, SizeThemselvesToTheirLines)
{
    TPrintForm two({"a", "b"});
    // 88 = 2 lines × 24 + 40, the same rule checked below for twelve lines.
    EXPECT_EQ(two.height(), 88);
    EXPECT_EQ(two.TojiruBtn->y(), 59);
    EXPECT_EQ(two.LineLabel(2)->text(), "b");
    EXPECT_EQ(two.LineLabel(2)->y(), 34);
    // The form holds more labels than lines; the unused ones stay hidden.
    EXPECT_FALSE(two.LineLabel(3)->isVisibleTo(&two));

    TPrintForm twelve(QStringList(12, "x"));
    EXPECT_EQ(twelve.height(), 12 * 24 + 40);
    TKakuninForm confirm({"a", "b", "c"});
    EXPECT_EQ(confirm.height(), 3 * 24 + 38);
    EXPECT_EQ(confirm.HaiBtn->y(), 3 * 24 + 10);
    EXPECT_EQ(confirm.IieBtn->size(), QSize(70, 23));
    TSelectForm choice({"a"}, {"1", "2"});
    EXPECT_EQ(choice.height(), 24 + 41);
    EXPECT_EQ(choice.SBtn[0]->y(), 24 + 11);
}

TEST(LineDialogs, ConfirmationGivesOneOnlyForYes)
{
    struct Case {
        const char* name;
        std::function<void(TKakuninForm&)> act;
        int expected;
    };
    // Yes, by key or button, gives 1; every other way of closing gives 2.
    const Case cases[] = {
        {"Y", [](TKakuninForm& f) { Press(&f, Qt::Key_Y); }, 1},
        {"はい", [](TKakuninForm& f) { f.HaiBtn->click(); }, 1},
        {"N", [](TKakuninForm& f) { Press(&f, Qt::Key_N); }, 2},
        {"Escape", [](TKakuninForm& f) { Press(&f, Qt::Key_Escape); }, 2},
        {"close box", [](TKakuninForm& f) { f.close(); }, 2},
        {"いいえ", [](TKakuninForm& f) { f.IieBtn->click(); }, 2},
    };
    for (const Case& c : cases) {
        TKakuninForm form({"削除しますか？"});
        // open() does not block, so the action can run and the result be read right after.
        form.open();
        c.act(form);
        EXPECT_FALSE(form.isVisible()) << c.name;
        EXPECT_EQ(form.result(), c.expected) << c.name;
    }
}

// Return presses the default button: yes for harmless questions, no where
// yes deletes or overwrites something. Y and N answer either way.
TEST(LineDialogs, ReturnGivesTheDefaultAnswer)
{
    struct Case {
        TKakuninForm::Default preferred;
        int key;
        int expected;
    };
    const Case cases[] = {
        {TKakuninForm::Default::Yes, Qt::Key_Return, 1},
        {TKakuninForm::Default::No, Qt::Key_Return, 2},
        {TKakuninForm::Default::No, Qt::Key_Enter, 2},
        {TKakuninForm::Default::No, Qt::Key_Y, 1},
        {TKakuninForm::Default::Yes, Qt::Key_N, 2},
    };
    for (const Case& c : cases) {
        TKakuninForm form({"ごみ箱へ移動しますか？"}, c.preferred);
        form.show();
        // Processing events after show lets focus settle on the default button first.
        QApplication::processEvents();
        // The key goes to the focused button, so Return presses whichever button is the default.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        Press(target, c.key);
        EXPECT_EQ(form.result(), c.expected) << c.key << " default " << int(c.preferred);
    }
}

TEST(LineDialogs, ChoiceShowsOnlyTheRightmostButtonsAndEscapeGivesZero)
{
    TSelectForm form({"どちらにしますか？"}, {"上書き", "スキップ", "中止"});
    // Buttons shift right by however much the form is wider than its design width.
    const int extra = form.width() - LineDialog::DesignWidth;
    EXPECT_TRUE(form.SBtn[0]->isVisibleTo(&form));
    EXPECT_TRUE(form.SBtn[2]->isVisibleTo(&form));
    // Three captions show three buttons; button 0 is the rightmost (309 against 165).
    EXPECT_FALSE(form.SBtn[3]->isVisibleTo(&form));
    EXPECT_FALSE(form.SBtn[4]->isVisibleTo(&form));
    EXPECT_EQ(form.SBtn[0]->x(), 309 + extra);
    EXPECT_EQ(form.SBtn[2]->x(), 165 + extra);
    EXPECT_EQ(form.SBtn[1]->text(), QStringLiteral("スキップ"));

    form.open();
    form.SBtn[1]->click();
    // Results count buttons from 1, so button 1 gives 2 and Escape gives 0.
    EXPECT_EQ(form.result(), 2);
    form.open();
    Press(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), 0);
}

TEST(LineDialogs, MessageDialogClosesWithOneHoweverClosed)
{
    TPrintForm form({"「Kuvolia」ver1.00"});
    form.open();
    Press(&form, Qt::Key_Escape);
    // The message form gives 1 even when closed with Escape.
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(form.windowTitle(), "Kuvolia");
}
