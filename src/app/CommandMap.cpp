/*
 * Maps menu item names and key presses to CommandId values and decides whether a command may run
 * now. The commands table gives each id its name, its menu item names and flags; SpecOf indexes it
 * by id, and CommandOfMenu builds a name lookup from it once. CommandOfKey scans keyLines from the
 * top and takes the first line whose key, modifiers and strip direction match, so earlier lines
 * win. CheckCommandGate then turns the ViewerState into run, ignore, explain or slideshow
 * outcomes.
 */
#include "app/CommandMap.h"

#include "app/ViewerState.h"
#include "display/AdjustCommands.h"
#include "display/ZoomCommands.h"

#include <QHash>

namespace {

using enum CommandId;

// Stringises the id as the spec's name; further arguments fill the following fields in order: the
// menu names, then up to two flags.
#define CMD(id, ...) CommandSpec{id, #id, __VA_ARGS__}

// Must follow CommandId's declared order, since SpecOf indexes by id; a new id needs its line at
// the same place. An id with {} has no menu item and is reached only by key or by id, as KoukaLbl
// is by F12. An id with two names, as N7 has, is found by either.
const std::vector<CommandSpec> commands = {
    CMD(HajimeteMenu, {"HajimeteMenu"}), CMD(KeybordMenu, {"KeybordMenu"}),
    CMD(ManualMenu, {"ManualMenu"}), CMD(ChuuiMenu, {"ChuuiMenu"}), CMD(HosokuMenu, {"HosokuMenu"}),
    CMD(HelpHomepageMenu, {"HelpHomepageMenu"}), CMD(HomePageMenu, {"HomePageMenu"}),
    CMD(VerMnu, {"VerMnu"}),

    CMD(Size480Menu, {"Size480Menu"}), CMD(Size640Menu, {"Size640Menu"}),
    CMD(Size800Menu, {"Size800Menu"}), CMD(Size1024Menu, {"Size1024Menu"}),
    CMD(SizeNiniMenu, {"SizeNiniMenu"}),
    CMD(NoPanoramicMenu, {"NoPanoramicMenu"}), CMD(PanoramicMenu, {"PanoramicMenu"}),
    CMD(PanoramicRLMenu, {"PanoramicRLMenu"}), CMD(Panoramic4Menu, {"Panoramic4Menu"}),
    CMD(N47, {"N47", "FullGamenMenu"}),

    CMD(FNameMenu, {"FNameMenu"}), CMD(TimeMenu, {"TimeMenu"}), CMD(ExifMenu, {"ExifMenu"}),
    CMD(NarabiLeftMenu, {"NarabiLeftMenu"}), CMD(NarabiRightMenu, {"NarabiRightMenu"}),
    CMD(NarabikaeLbl, {}),

    CMD(KougashitsuMenu, {"KougashitsuMenu"}), CMD(KousokuMenu, {"KousokuMenu"}),
    CMD(GashitsuModeLbl, {}),
    CMD(GNormalMenu, {"GNormalMenu"}), CMD(GChromaMenu, {"GChromaMenu"}),
    CMD(GSepiaMenu, {"GSepiaMenu"}), CMD(GWhiteBlackMenu, {"GWhiteBlackMenu"}), CMD(KoukaLbl, {}),
    CMD(HistgramAutoMenu, {"HistgramAutoMenu"}), CMD(HistgramHandMenu, {"HistgramHandMenu"}),
    CMD(HistgramClick, {}),
    CMD(SPKanariMenu, {"SPKanariMenu"}), CMD(SPDaibuMenu, {"SPDaibuMenu"}),
    CMD(SPTsuyomeMenu, {"SPTsuyomeMenu"}), CMD(SPYayaMenu, {"SPYayaMenu"}),
    CMD(SPChuuMenu, {"SPChuuMenu"}), CMD(SPYowameMenu, {"SPYowameMenu"}),
    CMD(SPNashiMenu, {"SPNashiMenu"}), CMD(SharpLbl, {}), CMD(SPSetsumeiMenu, {"SPSetsumeiMenu"}),

    CMD(OkiniAddMenu, {"OkiniAddMenu", "OkiniAddMenuP"}), CMD(N56, {"N56"}),

    CMD(CommentOkMenu, {"CommentOkMenu"}), CMD(CommentNoneMenu, {"CommentNoneMenu"}),
    CMD(CommentToggle, {}),
    CMD(CommentUeMenu, {"CommentUeMenu"}), CMD(CommentShitaMenu, {"CommentShitaMenu"}),
    CMD(CommentHidariMenu, {"CommentHidariMenu"}), CMD(CommentMigiMenu, {"CommentMigiMenu"}),
    CMD(CommentPositionStep, {}),

    CMD(N7, {"N7", "TurnLeftMenu"}, true), CMD(N8, {"N8", "TurnRightMenu"}, true),
    CMD(N9, {"N9", "WideModeMenu"}),
    CMD(N10, {"N10", "ZoomUpMenu"}, true), CMD(N12, {"N12", "ZoomDownMenu"}, true),
    CMD(N13, {"N13", "ZoomKaijoMenu"}),
    CMD(N14, {"N14", "AkarusaMenu"}, true), CMD(N17, {"N17", "SharpMenu"}, true),
    CMD(N15, {"N15", "AllKaijoMenu"}, true, true),
    CMD(kvo1, {"kvo1", "KvoSaveMenu"}), CMD(N16, {"N16", "HenshuSaveMenu"}),
    CMD(RitsuLbl, {}),

    CMD(MSlideMenu, {"MSlideMenu", "SlideMenu"}), CMD(MakeFolderMenu, {"MakeFolderMenu"}),
    CMD(N26, {"N26", "AllThumbnailMenu"}),
    CMD(MApp1Menu, {"MApp1Menu", "App1Menu"}), CMD(MApp2Menu, {"MApp2Menu", "App2Menu"}),
    CMD(MApp3Menu, {"MApp3Menu", "App3Menu"}), CMD(MNewOpenMenu, {"MNewOpenMenu", "NewOpenMenu"}),
    CMD(MIEOpenMenu, {"MIEOpenMenu", "IEOpenMenu"}), CMD(MAppSetMenu, {"MAppSetMenu", "AppSetMenu"}),
    CMD(TensouDtoPCMenu1, {"TensouDtoPCMenu1"}), CMD(TensouDtoPCMenu2, {"TensouDtoPCMenu2"}),
    CMD(TensouDtoPCMenu3, {"TensouDtoPCMenu3"}), CMD(TensouPCtoDMenu1, {"TensouPCtoDMenu1"}),
    CMD(TensouPCtoDMenu2, {"TensouPCtoDMenu2"}), CMD(TensouPCtoDMenu3, {"TensouPCtoDMenu3"}),
    CMD(TensouSetteiMenu, {"TensouSetteiMenu"}), CMD(SusieMenu, {"SusieMenu"}),
    CMD(ExifKaitenMenu, {"ExifKaitenMenu"}), CMD(ColourMenu, {"ColourMenu"}),

    CMD(DeleteMenu, {"DeleteMenu"}), CMD(RenameMenu, {"RenameMenu"}),
    CMD(ThumbnailMenu, {"ThumbnailMenu"}),

    CMD(NextPhoto, {}), CMD(PreviousPhoto, {}), CMD(ScrollStripBack1, {}),
    CMD(ScrollStripForward1, {}), CMD(ScrollStripBack8, {}), CMD(ScrollStripForward8, {}),
    CMD(StripToFirst, {}), CMD(StripToLast, {}), CMD(NextFolder, {}), CMD(PreviousFolder, {}),
    CMD(WideThumbnails, {}),
};

#undef CMD

// Which modifiers a key line accepts.
enum class Mods { Any, NoCtrl, Ctrl, Plain, ShiftOrCtrl, ShiftOnly };

// One row of the key table; CommandOfKey takes the first row that matches.
struct KeyLine {
    int key;
    Mods mods;
    int direction;  // 0 any, else the StripDirection the line needs
    CommandId id;
    bool keyHint = true;  // without a photo the key's explanation is shown instead
};

// The modifier sets of one key's rows are meant to split the cases. Example: Left alone is
// ScrollStripBack1, Shift+Left ScrollStripBack8, Ctrl+Left StripToFirst; Shift+Ctrl+Left matches
// no row. Plain Up gives NextPhoto with direction 1 and PreviousPhoto with -1; Up with Shift or
// Ctrl gives PreviousFolder.
const KeyLine keyLines[] = {
    {Qt::Key_X, Mods::Any, 0, NextPhoto},
    {Qt::Key_Up, Mods::Plain, 1, NextPhoto},
    {Qt::Key_Z, Mods::Any, 0, PreviousPhoto},
    {Qt::Key_Up, Mods::Plain, -1, PreviousPhoto},
    {Qt::Key_M, Mods::Any, 0, N9},
    {Qt::Key_A, Mods::Any, 0, ScrollStripBack8},
    {Qt::Key_Left, Mods::ShiftOnly, 0, ScrollStripBack8},
    {Qt::Key_S, Mods::Any, 0, ScrollStripForward8},
    {Qt::Key_Right, Mods::ShiftOnly, 0, ScrollStripForward8},
    {Qt::Key_E, Mods::Any, 0, PreviousFolder},
    {Qt::Key_Up, Mods::ShiftOrCtrl, 0, PreviousFolder},
    {Qt::Key_D, Mods::NoCtrl, 0, NextFolder},
    {Qt::Key_Down, Mods::ShiftOrCtrl, 0, NextFolder},
    {Qt::Key_D, Mods::Ctrl, 0, OkiniAddMenu},
    {Qt::Key_F, Mods::Any, 0, ScrollStripBack1},
    {Qt::Key_Left, Mods::Plain, 0, ScrollStripBack1},
    {Qt::Key_G, Mods::Any, 0, ScrollStripForward1},
    {Qt::Key_Right, Mods::Plain, 0, ScrollStripForward1},
    {Qt::Key_Q, Mods::Any, 0, StripToFirst},
    {Qt::Key_Left, Mods::Ctrl, 0, StripToFirst},
    {Qt::Key_W, Mods::Any, 0, StripToLast},
    {Qt::Key_Right, Mods::Ctrl, 0, StripToLast},
    {Qt::Key_C, Mods::Any, 0, WideThumbnails},
    {Qt::Key_Down, Mods::Plain, 0, WideThumbnails},
    {Qt::Key_1, Mods::Any, 0, N7},
    {Qt::Key_2, Mods::Any, 0, N8},
    {Qt::Key_V, Mods::Any, 0, N12},
    {Qt::Key_B, Mods::NoCtrl, 0, N10},
    {Qt::Key_B, Mods::Ctrl, 0, N56, false},  // the favourites need no photo: B's hint is the zoom's
    {Qt::Key_N, Mods::Any, 0, N13},
    {Qt::Key_Delete, Mods::Any, 0, DeleteMenu},
    {Qt::Key_F1, Mods::Any, 0, KeybordMenu},
    {Qt::Key_F2, Mods::Any, 0, RenameMenu},
    {Qt::Key_F5, Mods::Any, 0, ThumbnailMenu},
    {Qt::Key_F6, Mods::Any, 0, kvo1},
    {Qt::Key_F7, Mods::Any, 0, CommentPositionStep},
    {Qt::Key_F8, Mods::Any, 0, CommentToggle},
    {Qt::Key_F9, Mods::Any, 0, MSlideMenu},
    {Qt::Key_F11, Mods::Any, 0, N47},
    {Qt::Key_F12, Mods::Any, 0, KoukaLbl},
};

bool modifiersMatch(Mods mods, bool shift, bool ctrl)
{
    switch (mods) {
    case Mods::Any: return true;
    case Mods::NoCtrl: return !ctrl;
    case Mods::Ctrl: return ctrl;
    case Mods::Plain: return !shift && !ctrl;
    case Mods::ShiftOrCtrl: return shift || ctrl;
    case Mods::ShiftOnly: return shift && !ctrl;
    }
    // Reached only for a value outside the enum.
    return false;
}

}  // namespace

const std::vector<CommandSpec>& AllCommands() { return commands; }

// id must be one of the listed ids; there is no range check.
const CommandSpec& SpecOf(CommandId id)
{
    // The table lists the ids in their order.
    return commands[size_t(id)];
}

std::optional<CommandId> CommandOfMenu(const QString& menuItemName)
{
    // Built on the first call. If two specs shared a menu name, QHash::insert would keep the later
    // one.
    static const QHash<QString, CommandId> byMenu = [] {
        QHash<QString, CommandId> map;
        for (const CommandSpec& spec : commands)
            for (const char* menu : spec.Menus) map.insert(QLatin1String(menu), spec.Id);
        return map;
    }();
    const auto it = byMenu.find(menuItemName);
    if (it == byMenu.end()) return std::nullopt;
    return *it;
}

std::optional<KeyBinding> CommandOfKey(int key, Qt::KeyboardModifiers modifiers, int stripDirection)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Any value other than -1, 0 included, counts as direction 1.
    const int direction = stripDirection == -1 ? -1 : 1;
    for (const KeyLine& line : keyLines) {
        if (line.key != key || !modifiersMatch(line.mods, shift, ctrl)) continue;
        if (line.direction != 0 && line.direction != direction) continue;
        // The hint lines come from NoPhotoKeyLines unless the row turns them off, as Ctrl+B does.
        return KeyBinding{line.id, {CommandOrigin::Key, shift, false},
                          line.keyHint ? NoPhotoKeyLines(key) : QStringList{}};
    }
    return std::nullopt;
}

bool IsForwardKey(int key, int stripDirection)
{
    // Up is forward in both directions; otherwise direction -1 makes Z and Left forward and any
    // other value X and Right.
    if (key == Qt::Key_Up) return true;
    return stripDirection == -1 ? key == Qt::Key_Z || key == Qt::Key_Left
                                : key == Qt::Key_X || key == Qt::Key_Right;
}

// The checks run in order: slideshow, CommandsEnabled, no-photo explanation, panorama refusal.
// Example: with direction 1, Right during a transition is ignored, during a wait it skips the
// wait, and a menu click stops the slideshow. A slideshow that is neither in a transition nor
// waiting falls through to the other checks.
GateResult CheckCommandGate(const ViewerState& state, const CommandSpec& spec, const Invocation& how,
                            const QStringList& noPhotoLines, int key)
{
    // A running slideshow owns the window: input stops it, forward keys step it.
    if (state.SlideshowRunning && (state.SlideTransitionRunning || state.SlideshowWaiting)) {
        const bool forward = how.Origin == CommandOrigin::Key && IsForwardKey(key, state.StripDirection);
        if (!forward) return {GateOutcome::StopSlideshow, {}};
        return {state.SlideTransitionRunning ? GateOutcome::Ignore : GateOutcome::SkipSlideWait, {}};
    }
    if (!state.CommandsEnabled) return {GateOutcome::Ignore, {}};
    // The lines are non-empty only for a key whose row has a hint; its explanation is shown
    // instead of running.
    if (!noPhotoLines.isEmpty() && !state.PhotoDisplayed()) return {GateOutcome::Explain, noPhotoLines};
    // Only with a photo shown in panorama mode; PanoramaPlainLine picks the single line over
    // PanoramaEditLines.
    if (spec.RefusedInPanorama && state.PanoramaMode != 0 && state.PhotoDisplayed()) {
        return {GateOutcome::Explain, spec.PanoramaPlainLine
                                          ? QStringList{QString::fromUtf8(PanoramaRefusalLine)}
                                          : PanoramaEditLines()};
    }
    return {GateOutcome::Run, {}};
}

