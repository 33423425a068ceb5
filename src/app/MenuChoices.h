#pragma once
// The radio groups of the menus: which item stands for which value of a
// mode. The commands set the modes from these tables and the check marks
// are read back from them, so the two cannot disagree.

#include "app/CommandMap.h"

#include <span>

struct MenuChoice {
    CommandId Id;
    int Value;
};

namespace MenuChoices {

using enum CommandId;

// Window size modes; any other mode is an arbitrary size (SizeNiniMenu).
inline constexpr MenuChoice Size[] = {{Size480Menu, 1}, {Size640Menu, 2}, {Size800Menu, 3}, {Size1024Menu, 8}};
inline constexpr MenuChoice Panorama[] = {
    {NoPanoramicMenu, 0}, {PanoramicMenu, 1}, {PanoramicRLMenu, 2}, {Panoramic4Menu, 3}};
inline constexpr MenuChoice SortOrder[] = {{FNameMenu, 1}, {TimeMenu, 2}, {ExifMenu, 3}};
inline constexpr MenuChoice Direction[] = {{NarabiLeftMenu, 1}, {NarabiRightMenu, -1}};
inline constexpr MenuChoice Quality[] = {{KougashitsuMenu, 0}, {KousokuMenu, 1}};
inline constexpr MenuChoice Histogram[] = {{HistgramHandMenu, 0}, {HistgramAutoMenu, 1}};
inline constexpr MenuChoice Sharpness[] = {{SPKanariMenu, 4}, {SPDaibuMenu, 6}, {SPTsuyomeMenu, 8},
                                           {SPYayaMenu, 10},  {SPChuuMenu, 12}, {SPYowameMenu, 16},
                                           {SPNashiMenu, 0}};
inline constexpr MenuChoice Effect[] = {{GNormalMenu, 0}, {GChromaMenu, 1}, {GSepiaMenu, 2}, {GWhiteBlackMenu, 3}};
inline constexpr MenuChoice CommentShown[] = {{CommentNoneMenu, 0}, {CommentOkMenu, 1}};
inline constexpr MenuChoice CommentPosition[] = {
    {CommentShitaMenu, 1}, {CommentUeMenu, 2}, {CommentHidariMenu, 3}, {CommentMigiMenu, 4}};

// The item that stands for value; fallback when none does.
constexpr CommandId ItemFor(std::span<const MenuChoice> group, int value, CommandId fallback)
{
    for (const MenuChoice& choice : group)
        if (choice.Value == value) return choice.Id;
    return fallback;
}

}  // namespace MenuChoices
