#pragma once
// One map of the viewer's commands: every menu item (bar and pop-up twin),
// every key and the buttons name one command id, and one gate decides
// whether the command runs, is ignored, stops the slideshow instead, or
// explains itself when it needs a photo.
//
// Ids are the menu bar item's name where the command has one, otherwise the
// name of what the key does (NextPhoto, StripToFirst, ...).

#include "app/KeyHints.h"
#include "display/ZoomState.h"

#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>
#include <vector>

struct ViewerState;

enum class CommandId {
    // Help and pages.
    HajimeteMenu, KeybordMenu, ManualMenu, ChuuiMenu, HosokuMenu, HelpHomepageMenu,
    HomePageMenu, VerMnu,
    // Window size, panorama, full screen.
    Size480Menu, Size640Menu, Size800Menu, Size1024Menu, SizeNiniMenu,
    NoPanoramicMenu, PanoramicMenu, PanoramicRLMenu, Panoramic4Menu, N47,
    // Sort order and direction.
    FNameMenu, TimeMenu, ExifMenu, NarabiLeftMenu, NarabiRightMenu, NarabikaeLbl,
    // Quality, effects, histogram, sharpness.
    KougashitsuMenu, KousokuMenu, GashitsuModeLbl,
    GNormalMenu, GChromaMenu, GSepiaMenu, GWhiteBlackMenu, KoukaLbl,
    HistgramAutoMenu, HistgramHandMenu, HistgramClick,
    SPKanariMenu, SPDaibuMenu, SPTsuyomeMenu, SPYayaMenu, SPChuuMenu, SPYowameMenu, SPNashiMenu,
    SharpLbl, SPSetsumeiMenu,
    // Favourites.
    OkiniAddMenu, N56,
    // Comments.
    CommentOkMenu, CommentNoneMenu, CommentToggle,
    CommentUeMenu, CommentShitaMenu, CommentHidariMenu, CommentMigiMenu, CommentPositionStep,
    // Editing the displayed photo.
    N7, N8, N9, N10, N12, N13, N14, N17, N15, kvo1, N16, RitsuLbl,
    // Commands.
    MSlideMenu, MakeFolderMenu, N26,
    MApp1Menu, MApp2Menu, MApp3Menu, MNewOpenMenu, MIEOpenMenu, MAppSetMenu,
    TensouDtoPCMenu1, TensouDtoPCMenu2, TensouDtoPCMenu3,
    TensouPCtoDMenu1, TensouPCtoDMenu2, TensouPCtoDMenu3, TensouSetteiMenu,
    SusieMenu, ExifKaitenMenu, ColourMenu,
    // The view's pop-up menu of its own.
    DeleteMenu, RenameMenu, ThumbnailMenu,
    // Strip and folders (keys, wheel, buttons).
    NextPhoto, PreviousPhoto, ScrollStripBack1, ScrollStripForward1, ScrollStripBack8,
    ScrollStripForward8, StripToFirst, StripToLast, NextFolder, PreviousFolder, WideThumbnails,
};

// How a command was asked for: its messages and a few of its rules differ.
struct Invocation {
    CommandOrigin Origin = CommandOrigin::Menu;
    bool Shift = false;       // fine zoom steps, single steps in panorama
    bool KeepCursor = false;  // the wheel steps photos without moving the mouse
};

// A command of the map with its menu items and its gate.
struct CommandSpec {
    CommandId Id;
    const char* Name;                 // the id as text (the menu bar item's name)
    std::vector<const char*> Menus;   // menu items that run it (bar item, pop-up twin)
    bool RefusedInPanorama = false;   // editing commands: panes are not edited
    bool PanoramaPlainLine = false;   // refusal is the one-line text, not the edit lines
};

const std::vector<CommandSpec>& AllCommands();
const CommandSpec& SpecOf(CommandId id);
std::optional<CommandId> CommandOfMenu(const QString& menuItemName);

// A key of the map: the command, and the lines shown instead when the
// command needs a displayed photo and none is shown.
struct KeyBinding {
    CommandId Id;
    Invocation How;
    QStringList NoPhotoLines;  // empty: runs without a photo
};
std::optional<KeyBinding> CommandOfKey(int key, Qt::KeyboardModifiers modifiers, int stripDirection);

// A key that steps the slideshow on in the current direction.
bool IsForwardKey(int key, int stripDirection);

// What the gate decides for a command about to run.
enum class GateOutcome { Run, Ignore, StopSlideshow, SkipSlideWait, Explain };
struct GateResult {
    GateOutcome Outcome = GateOutcome::Run;
    QStringList Lines;  // shown for Explain
};
GateResult CheckCommandGate(const ViewerState& state, const CommandSpec& spec,
                            const Invocation& how, const QStringList& noPhotoLines = {},
                            int key = 0);

