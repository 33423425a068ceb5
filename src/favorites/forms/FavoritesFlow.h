#pragma once
// How the main window reaches the favourites: the favourites window, made
// once and shown modally each time, and adding the photo on display, after
// which the window opens on the new favourite.

#include "favorites/FavoriteStore.h"

#include <QObject>
#include <QString>
#include <functional>

class TOkiniForm;
class QWidget;
struct ViewerState;

class FavoritesFlow : public QObject {
    Q_OBJECT
public:
    FavoritesFlow(ViewerState& state, QWidget* mainWindow, std::function<void(const QString&)> openPhotoByPath);

    // The favourites window (OkiniBtn, "お気に入りウィンドウを開く").
    void OpenWindow();
    // "表示中写真を「お気に入り」に追加", and the window's result 6.
    void AddDisplayedPhoto();

    TOkiniForm& Window();
    FavoriteStore& Store() { return store_; }

private:
    ViewerState& state_;
    QWidget* main_;
    std::function<void(const QString&)> open_;
    FavoriteStore store_;
    TOkiniForm* window_ = nullptr;
};
