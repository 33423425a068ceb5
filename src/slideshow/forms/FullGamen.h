#pragma once
// The full-screen view: the photo on display over the whole screen of the
// main window, above every other window, with keys of its own. The main
// window's pipeline renders into its image while it is open; it is modal
// and closes with Esc, F11, Enter, Space, the right or middle button.

#include "app/CommandMap.h"

#include <QEventLoop>
#include <QRect>
#include <QWidget>

class TPhotoView;
struct DisplayState;
struct Effects;
struct ViewerState;

// What the view asks of the window it was opened from.
class FullScreenHost {
public:
    virtual ~FullScreenHost() = default;
    virtual QWidget& Window() = 0;
    virtual void RedrawPhoto() = 0;  // the photo on view and its comments
    virtual void RunSlideshow() = 0;
    virtual void SlideshowCommand() = 0;
    virtual void Run(CommandId id, const Invocation& how) = 0;
    virtual void KeyDown(int key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void Apply(const Effects& effects) = 0;
    virtual void DrawStrip(int direction) = 0;
    virtual void OpenPhoto(int index) = 0;  // decoded on a worker: the photo arrives later
    virtual QString PendingPhoto() = 0;     // the photo being decoded, empty when none is
    virtual void ShowHistogramChart() = 0;
};

class TFullGamenForm : public QWidget {
    Q_OBJECT
public:
    TFullGamenForm(ViewerState& state, DisplayState& display, FullScreenHost& host);

    // Shows the view and returns when it has closed.
    void Open();
    void Close();
    TPhotoView& View() const { return *FullImg; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The wheel over the view or its comments, wherever it lands in the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FirstPaint();
    void Wheel(QWheelEvent* event);
    void PhotoStep(bool next, bool shift);
    void ParkPointer();
    void PointerToCentre();
    void PointerMoved(QMouseEvent* event);
    void Pressed(QMouseEvent* event);
    void DoubleClicked(QPoint at);
    // Keeps the zoom's size relative to the view across a change of view width.
    void CarryZoom(int oldWidth, int newWidth);

    ViewerState& s_;
    DisplayState& display_;
    FullScreenHost& host_;
    TPhotoView* FullImg = nullptr;
    QEventLoop loop_;
    QRect screen_;
    int savedViewWidth_ = 0, savedViewHeight_ = 0;
    double savedRatio_ = 1.0;
    int paintState_ = 0;  // 0 not painted, 1 first paint running, 2 painted
    bool closing_ = false;
};
