#pragma once
// Panorama display in the main window: filling two or four panes from the
// current photo, the mode menu, the state label that switches it, and a
// double-click that leaves it for one pane's photo.

#include <QObject>
#include <QPoint>

class TMainForm;

class PanoramaFlow : public QObject {
    Q_OBJECT
public:
    // Registers the mode commands and connects the state label and the view.
    explicit PanoramaFlow(TMainForm& form);

    // The panes from CurrentPhoto, in the render target.
    void OpenPanes();
    // A pane is being opened: it renders fitted at its origin, not the whole panorama.
    bool FillingPanes() const { return filling_; }

private:
    void MenuClick(int mode);
    void JoutaiLblClick();
    void PaneDoubleClick(QPoint at);

    TMainForm& f_;
    bool filling_ = false;
};
