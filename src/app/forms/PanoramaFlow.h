#pragma once
// Panorama display in the main window: filling two or four panes from the
// current photo, the mode menu, the state label that switches it, and a
// double-click that leaves it for one pane's photo.

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>

class TMainForm;

class PanoramaFlow : public QObject {
    Q_OBJECT
public:
    // Registers the mode commands and connects the state label and the view.
    explicit PanoramaFlow(TMainForm& form);

    // The panes from CurrentPhoto, in the render target. Their photos are
    // decoded on a worker one after another, each pane drawn as its photo
    // comes; a newer open gives up the panes still to come.
    void OpenPanes();
    // A pane is being opened: it renders fitted at its origin, not the whole panorama.
    bool FillingPanes() const { return filling_; }
    // The photo on view once the panes being opened have come (pane 1's).
    QString PendingPhoto() const;

private:
    void MenuClick(int mode);
    void JoutaiLblClick();
    void PaneDoubleClick(QPoint at);
    // The panes from fill_.Next on, up to the first whose photo must be decoded.
    void OpenNextPane();
    // Runs work with the view's size and origin those of pane n.
    void InPane(int n, const std::function<void()>& work);
    // Every pane is drawn: the state, labels and comments of the panorama.
    void FinishPanes();

    // The panes being opened.
    struct Fill {
        int Mode = 0, Panes = 0;
        std::array<int, 5> Entries{};
        int ViewWidth = 0, ViewHeight = 0;
        int Next = 1;
    };

    TMainForm& f_;
    Fill fill_;
    int fills_ = 0;  // counts the fills begun, so that one replaced stops
    bool filling_ = false;
};
