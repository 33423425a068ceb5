// The favourites from the main window: its button, its two menu items and
// the favourites' photo paths following a renamed disk folder.
#include "app/forms/Main.h"
#include "favorites/forms/FavoritesFlow.h"
#include "folders/forms/FolderPanel.h"


void TMainForm::RegisterFavoriteCommands()
{
    favorites_ = new FavoritesFlow(State, this, [this](const QString& path) { OpenPhotoByPath(path); });
    On(CommandId::N56, [this](const Invocation&) { favorites_->OpenWindow(); });
    On(CommandId::OkiniAddMenu, [this](const Invocation&) { favorites_->AddDisplayedPhoto(); });
    connect(FolderPnl, &TFolderPanel::favoritesPressed, this, [this] { Run(CommandId::N56, {CommandOrigin::Button}); });
}
