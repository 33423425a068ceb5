/*
 * Entry point from the main window to the favourites. The window is created lazily on first use,
 * kept afterwards, and shares one FavoriteStore; opening it runs it modally and acts on its
 * result. Adding goes through the add dialog, then reopens the window on the folder of the
 * favourite just added.
 */
#include "favorites/forms/FavoritesFlow.h"

#include "app/ViewerState.h"
#include "favorites/FavoritePaths.h"
#include "favorites/forms/Okini.h"
#include "favorites/forms/OkiniAdd.h"
#include "platform/DialogService.h"

FavoritesFlow::FavoritesFlow(ViewerState& state, QWidget* mainWindow, std::function<void(const QString&)> openPhotoByPath)
    : QObject(mainWindow), state_(state), main_(mainWindow), open_(std::move(openPhotoByPath))
{
}

TOkiniForm& FavoritesFlow::Window()
{
    if (!window_) window_ = new TOkiniForm(state_, store_, main_);
    // The program folder is set again on every call, so the store follows the current value in
    // state_.
    store_.SetProgramFolder(state_.ProgramFolder);
    return *window_;
}

void FavoritesFlow::OpenWindow()
{
    if (!state_.CommandsEnabled) return;
    TOkiniForm& window = Window();
    const int result = window.exec();
    // The window's add result leads into the add flow, which itself reopens the window afterwards.
    if (result == TOkiniForm::AddResult) return AddDisplayedPhoto();
    if (!window.PhotoToOpen.isEmpty() && open_) open_(window.PhotoToOpen);
}

void FavoritesFlow::AddDisplayedPhoto()
{
    if (!state_.CommandsEnabled) return;
    if (state_.PanoramaMode != 0) {
        ShowMessageLines({QStringLiteral("現在パノラマモードになっていますので"), QStringLiteral("お気に入りへの追加はできません。"),
                          QStringLiteral("お気に入りへ追加したい写真をダブルクリックしたのち"),
                          QStringLiteral("追加をおこなってください。")});
        return;
    }
    if (!state_.PhotoDisplayed()) {
        ShowMessageLines({QStringLiteral("このメニューは、現在表示されている写真を"),
                          QStringLiteral("「お気に入り」に追加したいときに使います。")});
        return;
    }
    store_.SetProgramFolder(state_.ProgramFolder);
    TOkiniAddForm dialog(state_, store_, main_);
    if (dialog.exec() != QDialog::Accepted) return;
    // The window then opens on the new favourite's folder, and Activate selects the favourite
    // there by name.
    state_.CurrentFavoriteFolder = FavoritePath::FolderOf(state_.LastAddedFavorite);
    OpenWindow();
}
