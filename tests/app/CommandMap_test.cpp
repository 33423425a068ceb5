// The command map without a window: keys, menu items, the table's order and
// the gate that decides whether a command runs.
#include "app/CommandMap.h"

#include "app/ViewerState.h"
#include "display/AdjustCommands.h"
#include "display/ZoomCommands.h"

#include <QSet>
#include <gtest/gtest.h>

#include <memory>

namespace {

using enum CommandId;

// Short names for the four modifier sets that the tables below combine. ShiftCtrl stands for both
// keys held at once, and it is the fourth set in every exhaustive loop.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers ShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// Goes through the command table, so that names can be compared instead of enum values.
// EXPECT_STREQ then prints both names when a row fails.
const char* NameOf(CommandId id) { return SpecOf(id).Name; }

// Turns a missing binding into "(none)" and a present one into its command's name. A key that maps
// to nothing and a key that maps to the wrong command then both fail one string comparison, and
// the message shows both sides.
std::string Describe(std::optional<KeyBinding> binding)
{
    return binding ? NameOf(binding->Id) : "(none)";
}

// ---------------------------------------------------------------- keys

struct KeyCase {
    int key;
    Qt::KeyboardModifiers mods;
    // The strip direction handed to CommandOfKey, +1 or -1. Only some keys depend on it.
    int direction;
    CommandId id;
};

// Each row is one key, modifier set and direction. Besides the command, every key binding must say
// it came from a key, carry a Shift flag equal to whether Shift was held, and leave KeepCursor
// off.
TEST(CommandMapKeys, KeysGiveTheirCommands)
{
    // Plain Up follows the direction: +1 gives NextPhoto and -1 gives PreviousPhoto. X and Z stay
    // fixed under either direction. Ctrl changes D, B and C, and Shift changes V and the arrows.
    const KeyCase cases[] = {
        {Qt::Key_Up, None, +1, NextPhoto},
        {Qt::Key_Up, None, -1, PreviousPhoto},
        {Qt::Key_X, None, -1, NextPhoto},       // X steps on in the list whatever the direction
        {Qt::Key_Z, None, -1, PreviousPhoto},
        {Qt::Key_Z, Ctrl, +1, PreviousPhoto},
        {Qt::Key_Up, Shift, +1, PreviousFolder},
        {Qt::Key_E, None, +1, PreviousFolder},
        {Qt::Key_D, None, +1, NextFolder},
        {Qt::Key_D, Ctrl, +1, OkiniAddMenu},
        {Qt::Key_Down, Shift, +1, NextFolder},
        {Qt::Key_Down, None, +1, WideThumbnails},
        {Qt::Key_C, Ctrl, +1, WideThumbnails},
        {Qt::Key_B, None, +1, N10},
        {Qt::Key_B, Ctrl, +1, N56},
        {Qt::Key_V, Shift, +1, N12},
        {Qt::Key_N, None, +1, N13},
        {Qt::Key_1, None, +1, N7},
        {Qt::Key_2, None, +1, N8},
        {Qt::Key_M, None, +1, N9},
        {Qt::Key_A, None, +1, ScrollStripBack8},
        {Qt::Key_Left, Shift, +1, ScrollStripBack8},
        {Qt::Key_S, None, +1, ScrollStripForward8},
        {Qt::Key_Right, Shift, +1, ScrollStripForward8},
        {Qt::Key_F, None, +1, ScrollStripBack1},
        {Qt::Key_Left, None, +1, ScrollStripBack1},
        {Qt::Key_G, None, +1, ScrollStripForward1},
        {Qt::Key_Right, None, +1, ScrollStripForward1},
        {Qt::Key_Q, None, +1, StripToFirst},
        {Qt::Key_Left, Ctrl, +1, StripToFirst},
        {Qt::Key_W, None, +1, StripToLast},
        {Qt::Key_Right, Ctrl, +1, StripToLast},
        {Qt::Key_Delete, None, +1, DeleteMenu},
        {Qt::Key_F1, None, +1, KeybordMenu},
        {Qt::Key_F2, None, +1, RenameMenu},
        {Qt::Key_F5, None, +1, ThumbnailMenu},
        {Qt::Key_F6, None, +1, kvo1},
        {Qt::Key_F7, None, +1, CommentPositionStep},
        {Qt::Key_F8, None, +1, CommentToggle},
        {Qt::Key_F9, None, +1, MSlideMenu},
        {Qt::Key_F11, None, +1, N47},
        {Qt::Key_F12, None, +1, KoukaLbl},
    };
    for (const KeyCase& c : cases) {
        // The key prints in hex. std::dec switches back before the direction so that -1 reads as
        // -1.
        SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << " mods " << int(c.mods)
                                        << std::dec << " direction " << c.direction);
        const auto binding = CommandOfKey(c.key, c.mods, c.direction);
        ASSERT_TRUE(binding.has_value());
        EXPECT_STREQ(NameOf(binding->Id), NameOf(c.id));
        EXPECT_EQ(binding->How.Origin, CommandOrigin::Key);
        // The Shift flag mirrors the modifier even where Shift does not choose the command.
        EXPECT_EQ(binding->How.Shift, bool(c.mods & Qt::ShiftModifier));
        EXPECT_FALSE(binding->How.KeepCursor);
    }
}

// Eight keys times four modifier sets make 32 lookups, and none of them may yield a binding, not
// even with Ctrl or Shift held.
TEST(CommandMapKeys, UnmappedKeysGiveNothing)
{
    for (int key : {int(Qt::Key_H), int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_3),
                    int(Qt::Key_F3), int(Qt::Key_F10), int(Qt::Key_Tab), int(Qt::Key_Space)})
        for (Qt::KeyboardModifiers mods : {None, Shift, Ctrl, ShiftCtrl}) {
            SCOPED_TRACE(testing::Message() << std::hex << key << " mods " << int(mods));
            EXPECT_FALSE(CommandOfKey(key, mods, +1).has_value());
        }
}

// Qt gives a letter key one code whatever its case; the upper-case letter
// arrives with Shift held, and a letter line without a Shift rule must
// still match then (Shift only picks the fine variant of a zoom).
TEST(CommandMapKeys, UpperCaseLettersAreTheSameKeys)
{
    for (int key : {int(Qt::Key_X), int(Qt::Key_Z), int(Qt::Key_D), int(Qt::Key_B), int(Qt::Key_V),
                    int(Qt::Key_N), int(Qt::Key_M), int(Qt::Key_A), int(Qt::Key_Q)}) {
        SCOPED_TRACE(testing::Message() << char(key));
        const auto lower = CommandOfKey(key, None, +1);
        const auto upper = CommandOfKey(key, Shift, +1);
        // Both cases must bind before their ids are compared. Otherwise dereferencing an empty
        // optional would end the test badly instead of failing it.
        ASSERT_TRUE(lower && upper);
        EXPECT_EQ(lower->Id, upper->Id);
        // The command is the same, but the Shift flag still says Shift was held, because that is
        // what picks a zoom's fine variant.
        EXPECT_TRUE(upper->How.Shift);
    }
}

// Keys that have more than one line: every modifier set in both strip
// directions lands on exactly the line the rules give it. An overlapping
// line would be shadowed by the earlier one, and one of these cells would
// show the wrong command; a missing rule would show nothing.
TEST(CommandMapKeys, KeysWithSeveralLinesResolveEveryModifierSet)
{
    struct Row {
        int key;
        Qt::KeyboardModifiers mods;
        // forward is expected at direction +1, backward at -1. The two columns differ only for
        // plain Up.
        CommandId forward, backward;  // StripDirection +1, -1
    };
    // Six keys times four modifier sets make 24 rows and 48 lookups. Ctrl outranks Shift: Left
    // with Shift+Ctrl gives StripToFirst, not ScrollStripBack8. On Up and Down, any modifier
    // selects the folder step.
    const Row rows[] = {
        {Qt::Key_Up, None, NextPhoto, PreviousPhoto},
        {Qt::Key_Up, Shift, PreviousFolder, PreviousFolder},
        {Qt::Key_Up, Ctrl, PreviousFolder, PreviousFolder},
        {Qt::Key_Up, ShiftCtrl, PreviousFolder, PreviousFolder},
        {Qt::Key_Down, None, WideThumbnails, WideThumbnails},
        {Qt::Key_Down, Shift, NextFolder, NextFolder},
        {Qt::Key_Down, Ctrl, NextFolder, NextFolder},
        {Qt::Key_Down, ShiftCtrl, NextFolder, NextFolder},
        {Qt::Key_Left, None, ScrollStripBack1, ScrollStripBack1},
        {Qt::Key_Left, Shift, ScrollStripBack8, ScrollStripBack8},
        {Qt::Key_Left, Ctrl, StripToFirst, StripToFirst},
        {Qt::Key_Left, ShiftCtrl, StripToFirst, StripToFirst},
        {Qt::Key_Right, None, ScrollStripForward1, ScrollStripForward1},
        {Qt::Key_Right, Shift, ScrollStripForward8, ScrollStripForward8},
        {Qt::Key_Right, Ctrl, StripToLast, StripToLast},
        {Qt::Key_Right, ShiftCtrl, StripToLast, StripToLast},
        {Qt::Key_D, None, NextFolder, NextFolder},
        {Qt::Key_D, Shift, NextFolder, NextFolder},
        {Qt::Key_D, Ctrl, OkiniAddMenu, OkiniAddMenu},
        {Qt::Key_D, ShiftCtrl, OkiniAddMenu, OkiniAddMenu},
        {Qt::Key_B, None, N10, N10},
        {Qt::Key_B, Shift, N10, N10},
        {Qt::Key_B, Ctrl, N56, N56},
        {Qt::Key_B, ShiftCtrl, N56, N56},
    };
    for (const Row& row : rows) {
        for (int direction : {+1, -1}) {
            SCOPED_TRACE(testing::Message() << "key " << std::hex << row.key << " mods "
                                            << int(row.mods) << std::dec << " direction " << direction);
            const auto binding = CommandOfKey(row.key, row.mods, direction);
            // direction == 1 picks the forward column, and -1 picks the backward column.
            EXPECT_EQ(Describe(binding), NameOf(direction == 1 ? row.forward : row.backward));
        }
    }
}

// Keys with one line ("any" modifiers) give the same command under every
// modifier set and direction, and Alt is not looked at.
TEST(CommandMapKeys, SingleLineKeysIgnoreModifiersAndDirection)
{
    // 25 keys, each checked under six modifier sets (Alt and Alt+Ctrl among them) and both
    // directions. That makes 12 lookups per key, all compared with the plain, forward binding.
    for (int key : {int(Qt::Key_X), int(Qt::Key_Z), int(Qt::Key_M), int(Qt::Key_A), int(Qt::Key_S),
                    int(Qt::Key_E), int(Qt::Key_F), int(Qt::Key_G), int(Qt::Key_Q), int(Qt::Key_W),
                    int(Qt::Key_C), int(Qt::Key_1), int(Qt::Key_2), int(Qt::Key_V), int(Qt::Key_N),
                    int(Qt::Key_Delete), int(Qt::Key_F1), int(Qt::Key_F2), int(Qt::Key_F5),
                    int(Qt::Key_F6), int(Qt::Key_F7), int(Qt::Key_F8), int(Qt::Key_F9),
                    int(Qt::Key_F11), int(Qt::Key_F12)}) {
        SCOPED_TRACE(testing::Message() << std::hex << key);
        // The reference answer, which must exist before the other combinations are compared with
        // it.
        const auto plain = CommandOfKey(key, None, +1);
        ASSERT_TRUE(plain.has_value());
        for (Qt::KeyboardModifiers mods :
             {None, Shift, Ctrl, ShiftCtrl, Qt::KeyboardModifiers(Qt::AltModifier),
              Qt::KeyboardModifiers(Qt::AltModifier | Qt::ControlModifier)})
            for (int direction : {+1, -1})
                EXPECT_EQ(Describe(CommandOfKey(key, mods, direction)), NameOf(plain->Id));
    }
    // Alt does not turn a plain arrow into another line.
    EXPECT_EQ(Describe(CommandOfKey(Qt::Key_Up, Qt::AltModifier, -1)), "PreviousPhoto");
}

// Keys that need a photo carry the hint lines the gate shows when none is on view. The count of
// lines differs from key to key.
TEST(CommandMapKeys, KeysCarryTheirNoPhotoLines)
{
    const auto v = CommandOfKey(Qt::Key_V, None, +1);
    ASSERT_TRUE(v.has_value());
    // The V key's two lines are compared word for word, in order.
    EXPECT_EQ(v->NoPhotoLines, (QStringList{QStringLiteral("『Ｖ』キーは、現在表示されている写真を"),
                                            QStringLiteral("より縮小して鑑賞したいときに使います。")}));
    // Ctrl+B opens the favourites and needs no photo, though B alone does.
    EXPECT_EQ(CommandOfKey(Qt::Key_B, None, +1)->NoPhotoLines.size(), 2);
    EXPECT_EQ(CommandOfKey(Qt::Key_F6, None, +1)->NoPhotoLines.size(), 8);
    EXPECT_EQ(CommandOfKey(Qt::Key_F8, None, +1)->NoPhotoLines.size(), 4);
    EXPECT_EQ(CommandOfKey(Qt::Key_F11, None, +1)->NoPhotoLines.size(), 4);
    // These keys need no photo, so their lines are empty.
    for (int key : {int(Qt::Key_X), int(Qt::Key_Up), int(Qt::Key_D), int(Qt::Key_F1), int(Qt::Key_F9)})
        EXPECT_TRUE(CommandOfKey(key, None, +1)->NoPhotoLines.isEmpty()) << std::hex << key;
}

// B alone needs a photo, but Ctrl+B binds N56 with no lines. If lines appear, they are joined with
// '|' in the failure message.
TEST(CommandMapKeys, CtrlBNeedsNoPhoto)
{
    const auto ctrlB = CommandOfKey(Qt::Key_B, Ctrl, +1);
    ASSERT_TRUE(ctrlB.has_value());
    EXPECT_EQ(ctrlB->Id, N56);
    EXPECT_TRUE(ctrlB->NoPhotoLines.isEmpty()) << ctrlB->NoPhotoLines.join('|').toStdString();
}

// Up counts as forward in both directions. X and Right are forward only at +1, Z and Left only at
// -1. Down, S and F9 never are. These are the keys that skip a slideshow's wait.
TEST(CommandMapKeys, ForwardKeysFollowTheStripDirection)
{
    struct Case {
        int key, direction;
        bool forward;
    };
    const Case cases[] = {
        {Qt::Key_Up, +1, true},     {Qt::Key_Up, -1, true},     {Qt::Key_X, +1, true},
        {Qt::Key_X, -1, false},     {Qt::Key_Right, +1, true},  {Qt::Key_Right, -1, false},
        {Qt::Key_Z, -1, true},      {Qt::Key_Z, +1, false},     {Qt::Key_Left, -1, true},
        {Qt::Key_Left, +1, false},  {Qt::Key_Down, +1, false},  {Qt::Key_Down, -1, false},
        {Qt::Key_S, +1, false},     {Qt::Key_F9, +1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsForwardKey(c.key, c.direction), c.forward)
            << std::hex << c.key << std::dec << " direction " << c.direction;
}

// ---------------------------------------------------------------- menus and table

TEST(CommandMapMenus, BarItemsAndPopUpTwinsNameOneCommand)
{
    // Pairs of a menu-bar item and its pop-up twin, which must resolve to the same command. VerMnu
    // and DeleteMenu are single names.
    const struct {
        const char* menu;
        CommandId id;
    } cases[] = {
        {"N7", N7},
        {"TurnLeftMenu", N7},
        {"N8", N8},
        {"TurnRightMenu", N8},
        {"N15", N15},
        {"AllKaijoMenu", N15},
        {"OkiniAddMenu", OkiniAddMenu},
        {"OkiniAddMenuP", OkiniAddMenu},
        {"N47", N47},
        {"FullGamenMenu", N47},
        {"MSlideMenu", MSlideMenu},
        {"SlideMenu", MSlideMenu},
        {"kvo1", kvo1},
        {"KvoSaveMenu", kvo1},
        {"VerMnu", VerMnu},
        {"DeleteMenu", DeleteMenu},
    };
    for (const auto& c : cases) {
        const auto id = CommandOfMenu(QString::fromLatin1(c.menu));
        ASSERT_TRUE(id.has_value()) << c.menu;
        EXPECT_STREQ(NameOf(*id), NameOf(c.id)) << c.menu;
    }
    // An empty name, an unknown name, command names that are not menu items (NextPhoto, KoukaLbl)
    // and the lower-case "n7" all give nothing. The last one shows that the lookup is
    // case-sensitive.
    for (const char* unknown : {"", "NoSuchMenu", "NextPhoto", "KoukaLbl", "n7"})
        EXPECT_FALSE(CommandOfMenu(QString::fromLatin1(unknown)).has_value()) << unknown;
}

// Every menu item of the table comes back to its own command: a menu name
// listed under two commands would send one of them to the other.
TEST(CommandMapMenus, EveryMenuItemMapsBackToItsCommand)
{
    // Collects every menu name across the whole table, so a name listed under two commands is
    // reported where it appears the second time.
    QSet<QString> seen;
    for (const CommandSpec& spec : AllCommands()) {
        for (const char* menu : spec.Menus) {
            const QString name = QString::fromLatin1(menu);
            EXPECT_FALSE(seen.contains(name)) << menu << " listed twice";
            seen.insert(name);
            const auto id = CommandOfMenu(name);
            ASSERT_TRUE(id.has_value()) << menu;
            // The failure names both the command the menu actually runs and the one that lists it.
            EXPECT_EQ(*id, spec.Id) << menu << " runs " << NameOf(*id) << ", not " << spec.Name;
        }
    }
}

// The table must have one row per id, stored at the index equal to the id, so that SpecOf can
// index it directly. The names must also be unique.
TEST(CommandMapTable, ListsEveryIdInEnumOrderWithItsName)
{
    // Counts on WideThumbnails being the last enumerator and on ids starting at 0. The assertion
    // below then ties the table's length to the enum.
    const int count = int(WideThumbnails) + 1;
    ASSERT_EQ(int(AllCommands().size()), count);
    QSet<QString> names;
    for (int i = 0; i < count; ++i) {
        const CommandId id = CommandId(i);
        // Row i must hold id i. Otherwise the failure prints which command sits in that row.
        EXPECT_EQ(int(AllCommands()[size_t(i)].Id), i) << "row " << i << " is " << AllCommands()[size_t(i)].Name;
        EXPECT_EQ(int(SpecOf(id).Id), i);
        names.insert(QString::fromLatin1(SpecOf(id).Name));
    }
    // If two ids shared a name, the set would come out smaller than count.
    EXPECT_EQ(names.size(), count);
    // A bar item's command is named after the bar item.
    EXPECT_STREQ(SpecOf(N7).Name, "N7");
    // A command can list several menus, and the bar item comes first.
    EXPECT_STREQ(SpecOf(OkiniAddMenu).Menus.front(), "OkiniAddMenu");
    EXPECT_STREQ(SpecOf(WideThumbnails).Name, "WideThumbnails");
}

// The edits (turns, zooms, resets) are flagged as refused while a panorama shows. Viewing,
// stepping and slideshow commands are not.
TEST(CommandMapTable, EditingCommandsAreRefusedInPanorama)
{
    for (CommandId id : {N7, N8, N10, N12, N14, N17, N15})
        EXPECT_TRUE(SpecOf(id).RefusedInPanorama) << NameOf(id);
    for (CommandId id : {N9, N13, kvo1, N16, NextPhoto, MSlideMenu, N47})
        EXPECT_FALSE(SpecOf(id).RefusedInPanorama) << NameOf(id);
    // N15 alone is refused with the single plain line, not the longer edit explanation. The gate
    // test below checks this.
    EXPECT_TRUE(SpecOf(N15).PanoramaPlainLine);
    EXPECT_FALSE(SpecOf(N7).PanoramaPlainLine);
}

// ---------------------------------------------------------------- the gate

class CommandGateTest : public ::testing::Test {
protected:
    // The state is large (the list has room for every photo): one per test.
    std::unique_ptr<ViewerState> owned = std::make_unique<ViewerState>();
    // Short alias for the owned state, so the tests read state.X.
    ViewerState& state = *owned;

    // Resolves the key under the state's current StripDirection, then passes the binding's
    // invocation, its no-photo lines and the key code to the gate. If the key has no binding, it
    // records a failure and returns a default result.
    GateResult Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const auto binding = CommandOfKey(key, mods, state.StripDirection);
        EXPECT_TRUE(binding.has_value()) << std::hex << key;
        if (!binding) return {};
        return CheckCommandGate(state, SpecOf(binding->Id), binding->How, binding->NoPhotoLines, key);
    }
    // A menu invocation with a default Invocation. It relies on the gate's defaults for the lines
    // and the key, so a menu never carries a no-photo hint.
    GateResult Menu(CommandId id) { return CheckCommandGate(state, SpecOf(id), Invocation{}); }
    // A non-empty DisplayedPhoto counts as a photo on view. Clearing it makes the state photo-less
    // again.
    void ShowPhoto() { state.DisplayedPhoto = QStringLiteral("a.jpg"); }
};

TEST_F(CommandGateTest, RunsWhenNothingStandsInTheWay)
{
    ShowPhoto();
    EXPECT_EQ(Key(Qt::Key_V).Outcome, GateOutcome::Run);
    // The menu path runs a turn just as a key would.
    EXPECT_EQ(Menu(N7).Outcome, GateOutcome::Run);
    // Keys that need no photo run without one.
    state.DisplayedPhoto.clear();
    EXPECT_EQ(Key(Qt::Key_X).Outcome, GateOutcome::Run);
    // Ctrl+B runs without a photo, although plain B would be explained.
    EXPECT_EQ(Key(Qt::Key_B, Qt::ControlModifier).Outcome, GateOutcome::Run);
}

// With commands disabled, every command is ignored, from keys and menus alike.
TEST_F(CommandGateTest, DisabledCommandsAreIgnored)
{
    ShowPhoto();
    state.CommandsEnabled = false;
    EXPECT_EQ(Key(Qt::Key_X).Outcome, GateOutcome::Ignore);
    EXPECT_EQ(Menu(N7).Outcome, GateOutcome::Ignore);
    // Not even the no-photo hint is shown.
    state.DisplayedPhoto.clear();
    const GateResult v = Key(Qt::Key_V);
    EXPECT_EQ(v.Outcome, GateOutcome::Ignore);
    // The Enabled check comes before the no-photo check, so an ignored V returns no lines.
    EXPECT_TRUE(v.Lines.isEmpty());
}

// A new ViewerState has no photo shown, so V is explained with exactly its own two no-photo lines.
TEST_F(CommandGateTest, KeysThatNeedAPhotoExplainThemselves)
{
    const GateResult v = Key(Qt::Key_V);
    EXPECT_EQ(v.Outcome, GateOutcome::Explain);
    EXPECT_EQ(v.Lines, NoPhotoKeyLines(Qt::Key_V));
    EXPECT_EQ(v.Lines.size(), 2);
    // The hint comes before the panorama refusal.
    state.PanoramaMode = 1;
    // Key 1 binds N7, which panorama refuses. Without a photo, the no-photo hint still wins.
    const GateResult one = Key(Qt::Key_1);
    EXPECT_EQ(one.Outcome, GateOutcome::Explain);
    EXPECT_EQ(one.Lines, NoPhotoKeyLines(Qt::Key_1));
}

// With a photo shown, panorama modes 1 and 3 refuse edits and let the rest run. Mode 0 lets the
// edits run.
TEST_F(CommandGateTest, PanoramaRefusesEditingWithThePhotoShown)
{
    ShowPhoto();
    state.PanoramaMode = 1;
    const GateResult rotate = Menu(N7);
    EXPECT_EQ(rotate.Outcome, GateOutcome::Explain);
    EXPECT_EQ(rotate.Lines, PanoramaEditLines());
    EXPECT_GE(rotate.Lines.size(), 2);

    const GateResult reset = Menu(N15);
    EXPECT_EQ(reset.Outcome, GateOutcome::Explain);
    // N15's PanoramaPlainLine flag reduces the explanation to that one line.
    EXPECT_EQ(reset.Lines, QStringList{QString::fromUtf8(PanoramaRefusalLine)});

    // The same by key, and in the four-pane mode.
    state.PanoramaMode = 3;
    // B binds N10, one of the refused edits.
    EXPECT_EQ(Key(Qt::Key_B).Lines, PanoramaEditLines());
    // Commands that are not edits run.
    EXPECT_EQ(Key(Qt::Key_N).Outcome, GateOutcome::Run);
    EXPECT_EQ(Menu(N9).Outcome, GateOutcome::Run);
    EXPECT_EQ(Key(Qt::Key_X).Outcome, GateOutcome::Run);
    // Without a panorama the edits run.
    state.PanoramaMode = 0;
    EXPECT_EQ(Menu(N7).Outcome, GateOutcome::Run);
    EXPECT_EQ(Menu(N15).Outcome, GateOutcome::Run);
}

// During a slideshow's wait, a key that is forward for the current strip direction skips the wait,
// and any other key stops the show. The table mirrors the IsForwardKey cases.
TEST_F(CommandGateTest, SlideshowWaitingSkipsOnForwardKeysAndStopsOnOthers)
{
    ShowPhoto();
    state.SlideshowRunning = true;
    state.SlideshowWaiting = true;
    struct Case {
        int direction, key;
        GateOutcome outcome;
    };
    // Example: Z at +1 stops the show, but at -1 it skips the wait. V, a zoom, always stops it.
    const Case cases[] = {
        {+1, Qt::Key_X, GateOutcome::SkipSlideWait},     {+1, Qt::Key_Right, GateOutcome::SkipSlideWait},
        {+1, Qt::Key_Up, GateOutcome::SkipSlideWait},    {+1, Qt::Key_Z, GateOutcome::StopSlideshow},
        {+1, Qt::Key_Left, GateOutcome::StopSlideshow},  {+1, Qt::Key_V, GateOutcome::StopSlideshow},
        {-1, Qt::Key_Z, GateOutcome::SkipSlideWait},     {-1, Qt::Key_Left, GateOutcome::SkipSlideWait},
        {-1, Qt::Key_Up, GateOutcome::SkipSlideWait},    {-1, Qt::Key_X, GateOutcome::StopSlideshow},
        {-1, Qt::Key_Right, GateOutcome::StopSlideshow}, {-1, Qt::Key_F9, GateOutcome::StopSlideshow},
    };
    for (const Case& c : cases) {
        state.StripDirection = c.direction;
        EXPECT_EQ(Key(c.key).Outcome, c.outcome) << std::hex << c.key << std::dec << " direction " << c.direction;
    }
    // Menus and buttons stop it too, even a command that would step photos.
    state.StripDirection = 1;
    // A menu never counts as a forward key, so it stops the show.
    EXPECT_EQ(Menu(N7).Outcome, GateOutcome::StopSlideshow);
    // Even NextPhoto stops the show when it comes from a button. Only the Key origin gets the
    // forward-key check.
    EXPECT_EQ(CheckCommandGate(state, SpecOf(NextPhoto), Invocation{CommandOrigin::Button}, {}, 0).Outcome,
              GateOutcome::StopSlideshow);
}

// While the slide is changing, forward keys are ignored instead of skipping, and any other key or
// menu stops the show. Direction -1 swaps Left and Right.
TEST_F(CommandGateTest, SlideshowTransitionIgnoresForwardKeysAndStopsOnOthers)
{
    ShowPhoto();
    state.SlideshowRunning = true;
    state.SlideTransitionRunning = true;
    EXPECT_EQ(Key(Qt::Key_X).Outcome, GateOutcome::Ignore);
    EXPECT_EQ(Key(Qt::Key_Up).Outcome, GateOutcome::Ignore);
    EXPECT_EQ(Key(Qt::Key_Z).Outcome, GateOutcome::StopSlideshow);
    EXPECT_EQ(Menu(N8).Outcome, GateOutcome::StopSlideshow);
    state.StripDirection = -1;
    EXPECT_EQ(Key(Qt::Key_Left).Outcome, GateOutcome::Ignore);
    EXPECT_EQ(Key(Qt::Key_Right).Outcome, GateOutcome::StopSlideshow);
}

// A running show that is neither waiting nor changing adds nothing. With no photo shown, X runs, V
// is explained, and disabled commands are ignored.
TEST_F(CommandGateTest, ASlideshowNeitherWaitingNorChangingGatesAsUsual)
{
    state.SlideshowRunning = true;
    EXPECT_EQ(Key(Qt::Key_X).Outcome, GateOutcome::Run);
    EXPECT_EQ(Key(Qt::Key_V).Outcome, GateOutcome::Explain);
    state.CommandsEnabled = false;
    EXPECT_EQ(Key(Qt::Key_Z).Outcome, GateOutcome::Ignore);
}

}  // namespace
