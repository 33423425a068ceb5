#pragma once
// The wide thumbnail window: drops down below the strip and continues its
// eight cells with 39 more (cells 9..47), so 47 photos are seen at once.
// Its cells hover and click as the strip's do; its keys mostly close it and
// hand the key to the main window.

#include "app/ViewerState.h"
#include "platform/Dib.h"

#include <QWidget>
#include <array>
#include <functional>

class DibView;
class QMouseEvent;
class QPushButton;
class QTimer;
class ThumbnailFeed;

class TWideThumbForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int FirstCell = 9, LastCell = 47;

    TWideThumbForm(ViewerState& state, QWidget* mainWindow);
    // The strip's thumbnail feed: cells are asked through it and painted as
    // their thumbnails arrive.
    void UseFeed(ThumbnailFeed* feed);

    // Opens below the strip whose screen rectangle is given.
    void Open(const QRect& stripOnScreen);
    void Close();
    // Fills cells 9..47 from the list (only while the window is shown).
    void FillCells(int direction);
    void ClearHighlight();

signals:
    void cellChosen(int cell);                           // closed first
    void keyForMain(int key, Qt::KeyboardModifiers mods);
    void stripMoved(int direction);                      // CurrentPhoto moved: redraw
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BuildControls();
    void CellMouseEvent(int cell, QMouseEvent* event, bool fromNameLabel);
    void HighlightCell(int cell);
    void ShowMade(int index);
    void ToFirst();
    void ToLast();
    void Scroll(int step);
    bool Enabled() const { return s_.CommandsEnabled; }

    ViewerState& s_;
    ThumbnailFeed* feed_ = nullptr;
    QWidget* WideThumbPnl = nullptr;
    std::array<DibView*, LastCell + 1> ThumbImg{};  // [9..47]
    DibView* NameImg = nullptr;
    QPushButton *ThumbLeftBtn = nullptr, *ThumbRightBtn = nullptr, *ThumbTopBtn = nullptr,
                *ThumbEndBtn = nullptr;
    Dib keptBand_;
    int hoverCell_ = 0;
};
