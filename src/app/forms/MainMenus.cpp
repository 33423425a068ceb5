// The menu bar and the view's pop-up menu: every item, caption, separator
// and radio group, named as in the window's design.
#include "app/MenuChoices.h"
#include "app/forms/Main.h"
#include "fileops/OtherApps.h"
#include "transfer/forms/TransferFlow.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace {

// One row of a menu description: an item, a separator ("-"), the start of a
// radio group ("(") and its end (")"), or a sub-menu ("name>" ... "<").
struct MenuRow {
    // Used both as the action's object name and as its key in menuItems_; the loops here treat
    // only "-" specially, adding a separator.
    const char* name;
    // UTF-8 text, turned into a QString with QString::fromUtf8; separator rows leave it empty.
    const char* caption;
};

// Feeds both the bar's edit menu and the pop-up's edit sub-menu. The pop-up loop reads this array
// and popupEditNames at the same index, so both must keep the same length and order (13 entries
// each).
const MenuRow editRows[] = {
    {"N7", "左９０°回転 ［１］"}, {"N8", "右９０°回転 ［２］"},
    {"N9", "ワイドモード切り替え ［Ｍ］"}, {"N10", "ズームアップ（拡大） ［Ｂ］"},
    {"N12", "ズームダウン（縮小） ［Ｖ］"}, {"N13", "ズーム解除 ［Ｎ］"}, {"-", ""},
    {"N14", "明るさ・コントラスト"}, {"N17", "シャープネス"}, {"-", ""},
    {"N15", "全ての編集を解除"}, {"kvo1", "Kuvo形式（.kvo）で保存 ［Ｆ6］"},
    {"N16", "表示されている状態でJPEG,BMP保存"},
};
// The pop-up menu's twins of the edit items, in the same order.
const char* popupEditNames[] = {"TurnLeftMenu", "TurnRightMenu", "WideModeMenu", "ZoomUpMenu",
                                "ZoomDownMenu", "ZoomKaijoMenu", "-", "AkarusaMenu", "SharpMenu",
                                "-", "AllKaijoMenu", "KvoSaveMenu", "HenshuSaveMenu"};

}  // namespace

void TMainForm::BuildMenus()
{
    // Creates the item, sets its object name and records it in menuItems_ under that name. With a
    // group, the item also becomes checkable and joins that exclusive group.
    auto add = [this](QMenu* menu, const QString& name, const QString& caption,
                      QActionGroup* group = nullptr) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        if (group) {
            action->setCheckable(true);
            group->addAction(action);
        }
        menuItems_.insert(name, action);
        return action;
    };
    // Each call makes a new exclusive group owned by the form, so Qt deletes it with the window;
    // checking one of its items unchecks the others.
    auto group = [this] {
        auto* g = new QActionGroup(this);
        g->setExclusive(true);
        return g;
    };
    // Records the sub-menu's own action in menuItems_ under name, so the sub-menu can be found by
    // name like any other item.
    auto sub = [this](QMenu* parent, const QString& name, const QString& caption) {
        QMenu* menu = parent->addMenu(caption);
        menu->menuAction()->setObjectName(name);
        menuItems_.insert(name, menu->menuAction());
        return menu;
    };
    // "Open in another application": the bar's items are named with an "M"
    // in front of the pop-up menu's.
    auto addAppItems = [&add](QMenu* menu, const QString& prefix) {
        // SetMenuCaptions later overwrites the text of the three application items from
        // State.ExternalAppPath.
        add(menu, prefix + "App1Menu", "（アプリケーション１）");
        add(menu, prefix + "App2Menu", "（アプリケーション２）");
        add(menu, prefix + "App3Menu", "（アプリケーション３）");
        menu->addSeparator();
        add(menu, prefix + "NewOpenMenu", "Kuvolia（新しいウィンドウ）");
        add(menu, prefix + "IEOpenMenu", "インターネットエクスプローラ");
        menu->addSeparator();
        add(menu, prefix + "AppSetMenu", "（設定）");
    };
    // Works like sub, but the menu goes on the menu bar itself.
    auto top = [this](const QString& name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->menuAction()->setObjectName(name);
        menuItems_.insert(name, menu->menuAction());
        return menu;
    };

    // A command on the bar itself.
    QAction* hajimete = menuBar()->addAction(QStringLiteral("初めて使う方へ"));
    // Named and recorded by hand because add only works on a QMenu, not on the bar.
    hajimete->setObjectName(QStringLiteral("HajimeteMenu"));
    menuItems_.insert(QStringLiteral("HajimeteMenu"), hajimete);

    QMenu* help = top("Help1", "ヘルプ");
    add(help, "KeybordMenu", "キーボードでの操作表 ［Ｆ1］");
    add(help, "ManualMenu", "Kuvoliaマニュアルブックを開く");
    help->addSeparator();
    add(help, "ChuuiMenu", "使用上の注意点");
    add(help, "HosokuMenu", "より楽しく使うための補足説明");
    add(help, "HelpHomepageMenu", "ホームページへ行く");

    QMenu* size = top("N3", "画面サイズ");
    // No size item is checked here; SyncMenuChecks checks the one that matches
    // State.WindowSizeMode.
    QActionGroup* sizes = group();
    add(size, "Size480Menu", "480x360写真", sizes);
    add(size, "Size640Menu", "640x480写真", sizes);
    add(size, "Size800Menu", "800x600写真", sizes);
    add(size, "Size1024Menu", "1024x768写真", sizes);
    add(size, "SizeNiniMenu", "任意の大きさ", sizes);
    size->addSeparator();
    // A second group in the same menu, so one size and one panorama mode stay checked
    // independently.
    QActionGroup* panorama = group();
    // Normal view starts checked; SyncMenuChecks resets the choice from State.PanoramaMode when it
    // runs.
    add(size, "NoPanoramicMenu", "ノーマル（１枚）表示", panorama)->setChecked(true);
    add(size, "PanoramicMenu", "パノラマ（２枚）表示", panorama);
    add(size, "PanoramicRLMenu", "パノラマ（２枚逆）表示", panorama);
    add(size, "Panoramic4Menu", "パノラマ（４枚）表示", panorama);
    size->addSeparator();
    // Not in any group, so it is a plain command and not a checkable mode.
    add(size, "N47", "全画面表示 ［Ｆ11］");

    QMenu* sort = top("N2", "並び換え");
    QActionGroup* orders = group();
    add(sort, "FNameMenu", "ファイル名順", orders);
    add(sort, "TimeMenu", "日付時間順", orders);
    add(sort, "ExifMenu", "Exif日時順（速度遅）", orders);
    sort->addSeparator();
    QActionGroup* directions = group();
    add(sort, "NarabiLeftMenu", "左から順に", directions);
    add(sort, "NarabiRightMenu", "右から順に", directions);

    QMenu* quality = top("N18", "画質モード");
    QActionGroup* qualities = group();
    add(quality, "KougashitsuMenu", "高画質モード", qualities);
    add(quality, "KousokuMenu", "高速モード", qualities);
    quality->addSeparator();
    QActionGroup* effects = group();
    add(quality, "GNormalMenu", "ノーマルモード ［Ｆ12］", effects);
    add(quality, "GChromaMenu", "クロームモード ［Ｆ12］", effects);
    add(quality, "GSepiaMenu", "セピアモード ［Ｆ12］", effects);
    add(quality, "GWhiteBlackMenu", "白黒モード", effects);
    quality->addSeparator();
    QMenu* histogram = sub(quality, "N22", "ヒストグラム表示");
    QActionGroup* histograms = group();
    add(histogram, "HistgramAutoMenu", "自動的に表示する", histograms);
    add(histogram, "HistgramHandMenu", "表示欄をクリックで表示", histograms);

    QMenu* sharp = top("N25", "全シャープネス");
    QActionGroup* sharps = group();
    add(sharp, "SPKanariMenu", "かなり強め", sharps);
    add(sharp, "SPDaibuMenu", "だいぶ強め", sharps);
    add(sharp, "SPTsuyomeMenu", "強め", sharps);
    add(sharp, "SPYayaMenu", "やや強め", sharps);
    add(sharp, "SPChuuMenu", "普通", sharps);
    add(sharp, "SPYowameMenu", "弱め", sharps);
    add(sharp, "SPNashiMenu", "なし", sharps);
    sharp->addSeparator();
    // Outside the sharpness group, so choosing it never changes which sharpness level is checked.
    add(sharp, "SPSetsumeiMenu", "（説明）");

    QMenu* okini = top("N1", "お気に入り");
    add(okini, "OkiniAddMenu", "表示中写真を「お気に入り」に追加");
    okini->addSeparator();
    add(okini, "N56", "お気に入りウィンドウを開く");

    QMenu* comment = top("N43", "コメント");
    QActionGroup* commentShown = group();
    add(comment, "CommentOkMenu", "コメント表示 ［Ｆ8］", commentShown);
    add(comment, "CommentNoneMenu", "コメント非表示 ［Ｆ8］", commentShown);
    comment->addSeparator();
    QMenu* position = sub(comment, "N20", "コメント表示位置 ［F7］");
    QActionGroup* positions = group();
    add(position, "CommentUeMenu", "写真上側", positions);
    add(position, "CommentShitaMenu", "写真下側", positions);
    add(position, "CommentHidariMenu", "写真左側（縦書き）", positions);
    add(position, "CommentMigiMenu", "写真右側（縦書き）", positions);

    QMenu* edit = top("MHenshuMenu", "編集");
    // The bar's edit items take their names from editRows (N7, kvo1 and so on), unlike the
    // pop-up's, which come from popupEditNames.
    for (const MenuRow& row : editRows) {
        // Names are ASCII, so the Latin-1 comparison is exact.
        if (QLatin1String(row.name) == QLatin1String("-")) edit->addSeparator();
        else add(edit, row.name, QString::fromUtf8(row.caption));
    }

    QMenu* command = top("N42", "コマンド");
    add(command, "MSlideMenu", "スライドショー ［Ｆ9］");
    command->addSeparator();
    QMenu* organise = sub(command, "N53", "写真の整理");
    add(organise, "MakeFolderMenu", "「ファイル日付」フォルダへ振り分け");
    command->addSeparator();
    add(command, "N26", "選択中フォルダのサムネイルを全て更新");
    // The "M" prefix yields MApp1Menu to MApp3Menu here; the pop-up uses no prefix.
    // SetMenuCaptions looks up both sets.
    addAppItems(sub(command, "N50", "他のアプリケーションで開く"), "M");

    QMenu* transfer = top("TensouMenu", "デジカメ転送");
    add(transfer, "TensouDtoPCMenu1", "◎「デジタルカメラ１」→選択中フォルダ");
    add(transfer, "TensouDtoPCMenu2", "×「デジタルカメラ２」→選択中フォルダ");
    add(transfer, "TensouDtoPCMenu3", "×「デジタルカメラ３」→選択中フォルダ");
    transfer->addSeparator();
    add(transfer, "TensouPCtoDMenu1", "◎選択中フォルダ→「デジタルカメラ１」");
    add(transfer, "TensouPCtoDMenu2", "×選択中フォルダ→「デジタルカメラ２」");
    add(transfer, "TensouPCtoDMenu3", "×選択中フォルダ→「デジタルカメラ３」");
    transfer->addSeparator();
    add(transfer, "TensouSetteiMenu", "（設定）");

    QMenu* settings = top("N5", "設定");
    add(settings, "SusieMenu", "Susieプラグイン");
    settings->addSeparator();
    // Checkable but in no group, so each setting toggles on its own; SyncMenuChecks sets both from
    // State.
    add(settings, "ExifKaitenMenu", "Exifの回転情報に従う")->setCheckable(true);
    add(settings, "ColourMenu", "カラーマネジメント（埋め込みプロファイルを使う）")->setCheckable(true);

    QMenu* news = top("OshiraseMenu", "お知らせ");
    add(news, "HomePageMenu", "ホームページへ行く");
    news->addSeparator();
    add(news, "VerMnu", "バージョン情報");

    // The view's pop-up menu.
    ViewImgPop = new QMenu(this);
    ViewImgPop->setObjectName(QStringLiteral("ViewImgPop"));
    add(ViewImgPop, "DeleteMenu", "この写真をごみ箱へ移動 ［Del］");
    add(ViewImgPop, "RenameMenu", "この写真のファイル名を変更 ［Ｆ2］");
    add(ViewImgPop, "ThumbnailMenu", "この写真のサムネイルを更新 ［Ｆ5］");
    add(ViewImgPop, "FullGamenMenu", "この写真を画面いっぱいに表示 ［Ｆ11］");
    ViewImgPop->addSeparator();
    QMenu* popupEdit = sub(ViewImgPop, "HenshuMenu", "編集");
    for (size_t i = 0; i < std::size(editRows); ++i) {
        // Separators follow popupEditNames, while captions come from editRows at the same index.
        // For example, i = 6 is a separator in both arrays, and i = 7 gives AkarusaMenu the
        // caption of N14.
        if (QLatin1String(popupEditNames[i]) == QLatin1String("-")) popupEdit->addSeparator();
        else add(popupEdit, popupEditNames[i], QString::fromUtf8(editRows[i].caption));
    }
    ViewImgPop->addSeparator();
    add(ViewImgPop, "SlideMenu", "スライドショー ［Ｆ9］");
    ViewImgPop->addSeparator();
    add(ViewImgPop, "AllThumbnailMenu", "選択中フォルダのサムネイルを全て更新");
    addAppItems(sub(ViewImgPop, "N11", "他のアプリケーションで開く"), "");
    ViewImgPop->addSeparator();
    add(ViewImgPop, "OkiniAddMenuP", "この写真を「お気に入り」に追加");

    // Every item runs its command through the map; a bar item and its
    // pop-up twin run the same one.
    for (auto it = menuItems_.cbegin(); it != menuItems_.cend(); ++it) {
        // Each name recorded by add, sub, top or by hand is looked up, including sub-menu and bar
        // entries.
        const std::optional<CommandId> id = CommandOfMenu(it.key());
        // Names for which CommandOfMenu gives no command are left without a handler.
        if (!id) continue;
        // id is captured by value, so each handler keeps its own command. The origin marks the run
        // as coming from a menu, which KvoCommand, for one, treats differently from a button.
        connect(it.value(), &QAction::triggered, this, [this, id] { Run(*id, {CommandOrigin::Menu}); });
    }
}

void TMainForm::SyncMenuChecks()
{
    // The radio groups show the modes as they are, whatever changed them.
    using namespace MenuChoices;
    // ItemFor picks the group's item for value, or the fallback. That item's name is looked up and
    // checked, and the exclusive group unchecks the rest.
    auto check = [this](std::span<const MenuChoice> group, int value, CommandId fallback) {
        MenuItem(QLatin1String(SpecOf(ItemFor(group, value, fallback)).Name))->setChecked(true);
    };
    // The fallback is the item checked when the state value matches none of the group's items.
    check(Size, State.WindowSizeMode, SizeNiniMenu);
    check(MenuChoices::Panorama, State.PanoramaMode, NoPanoramicMenu);
    check(SortOrder, State.SortOrder, FNameMenu);
    check(Direction, State.StripDirection, NarabiLeftMenu);
    check(Quality, State.QualityMode, KougashitsuMenu);
    check(MenuChoices::Histogram, State.HistogramAuto, HistgramHandMenu);
    check(Sharpness, State.GlobalSharpness, SPNashiMenu);
    check(Effect, State.GlobalEffect, GNormalMenu);
    check(CommentShown, State.CommentDisplay, CommentNoneMenu);
    check(CommentPosition, State.CommentPosition, CommentShitaMenu);
    // These two are plain toggles, so they are set to the flag directly instead of going through
    // check.
    MenuItem(QStringLiteral("ExifKaitenMenu"))->setChecked(State.FollowExifOrientation);
    MenuItem(QStringLiteral("ColourMenu"))->setChecked(State.ColourManagementOn);
}

void TMainForm::SetMenuCaptions()
{
    // Slots 1 to 3 of ExternalAppPath are read; slot 0 is not read here.
    for (int n = 1; n <= 3; ++n) {
        // One caption serves both twins: n = 2 updates MApp2Menu on the bar and App2Menu in the
        // pop-up.
        const QString caption = ApplicationCaption(State.ExternalAppPath[n], n);
        MenuItem(QStringLiteral("MApp%1Menu").arg(n))->setText(caption);
        MenuItem(QStringLiteral("App%1Menu").arg(n))->setText(caption);
    }
    // The transfer items' captions are refreshed by their own flow, not here.
    transfer_->RefreshCaptions();
}
