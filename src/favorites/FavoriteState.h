#pragma once
// The favourites selection the viewer keeps for its whole run (not saved).

#include <QString>

struct FavoriteState {
    QString CurrentFavoriteFolder;  // the folder the favourites window shows; empty = root
    QString LastAddedFavorite;      // key the window highlights when it opens next
    QString AddDialogFolder;        // the folder chosen in the add dialog
};
