/*
 * Switches on the key code alone, without modifiers, and returns fixed explanation lines built
 * through Utf8Lines. A key outside the switch gets an empty list, which the key map reads as a key
 * that runs without a photo.
 */
#include "app/KeyHints.h"

#include "platform/DialogService.h"

#include <Qt>

QStringList NoPhotoKeyLines(int key)
{
    switch (key) {
    case Qt::Key_1: return Utf8Lines({"『１』キーは、現在表示されている写真を", "左回りに９０°回転させたいときに使います。"});
    case Qt::Key_2: return Utf8Lines({"『２』キーは、現在表示されている写真を", "右回りに９０°回転させたいときに使います。"});
    case Qt::Key_V: return Utf8Lines({"『Ｖ』キーは、現在表示されている写真を", "より縮小して鑑賞したいときに使います。"});
    case Qt::Key_B: return Utf8Lines({"『Ｂ』キーは、現在表示されている写真の", "一部分を拡大して鑑賞したいときに使います。"});
    case Qt::Key_N:
        return Utf8Lines({"『Ｎ』キーは、ズームモードまたは、パノラマモードを解除", "して、通常モード（写真全体を表示）にします。"});
    case Qt::Key_Delete: return Utf8Lines({"『DEL』キーは、現在表示されている写真を", "ごみ箱へ移動するときに使います。"});
    case Qt::Key_F2: return Utf8Lines({"『Ｆ２』キーは、現在表示されている写真の", "ファイル名を変更するときに使います。"});
    // The F6, F8 and F11 texts run to several lines and name other keys (F8, Z, X, ESC), so
    // rebinding those keys leaves these words out of step.
    case Qt::Key_F6:
        return Utf8Lines({"『Ｆ６』キーは、現在表示されている写真を", "「Kuvo形式（.kvo）」で保存したいとき", "に使います。",
                      "現在表示されているままの状態（サイズや明るさなど）を", "小さなファイルサイズで保存できます。",
                      "また、「コメント」も付けることができます。", "コメントは、『Ｆ８』キーを押すことで、表示／非表示",
                      "の切り替えができます。"});
    case Qt::Key_F8:
        return Utf8Lines({"『Ｆ８』キーは、写真の上にコメントを表示するか", "どうかを切り替えるときに使います。",
                      "『Ｆ８』キーを押すたびに、表示／非表示が", "切り替わります。"});
    case Qt::Key_F11:
        return Utf8Lines({"『Ｆ11』キーは、現在表示されている写真を", "画面いっぱいに表示するときに使います。",
                      "（画面いっぱい表示のまま、『Z』『X』などの", "　キーも使えます。『ESC』キーで戻ります）"});
    case Qt::Key_F12: return Utf8Lines({"『Ｆ12』キーは、写真の画質効果モードを", "切り替えるときに使います。"});
    // Every unlisted key, including keys that only work with a photo shown but have no entry here,
    // falls to the empty list.
    default: return {};
    }
}
