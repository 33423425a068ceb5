#pragma once
// A widget that shows a Dib as it is, without copying its pixels. A picture
// made in a scaled screen's device pixels says so with its ratio and is
// shown dot for dot instead of enlarged.

#include "platform/Dib.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

// Wraps a Dib's rows as a QImage (BGR888) that shares its memory; valid
// while the Dib is neither resized nor destroyed.
QImage DibAsImage(Dib& dib);
QImage DibAsImage(const Dib& dib);

// Draws a picture of `ratio` pixels per logical pixel at the painter's
// origin; `smooth` blends a picture that the screen enlarges instead of
// repeating its pixels in blocks.
void PaintPicture(QPainter& painter, const Dib& picture, double ratio, bool smooth);

class DibView : public QWidget {
    Q_OBJECT
public:
    explicit DibView(QWidget* parent = nullptr);
    Dib& Picture() { return picture_; }
    const Dib& Picture() const { return picture_; }
    // Picture pixels per logical pixel of the widget (1: one per pixel).
    void SetPictureRatio(double ratio) { pictureRatio_ = ratio > 0 ? ratio : 1.0; }
    double PictureRatio() const { return pictureRatio_; }
    // A small photo (a thumbnail) enlarged by a scaled screen is blended
    // rather than shown in blocks.
    void SetSmoothScaling(bool smooth) { smooth_ = smooth; }
    // A picture laid over this one, its top left at `at` (logical pixels) and
    // `ratio` of its pixels per logical pixel: text drawn in the screen's
    // dots over a picture that the screen enlarges.
    void SetOverlay(Dib picture, QPoint at, double ratio);
    void ClearOverlay();
    const Dib& Overlay() const { return overlay_; }

signals:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void mouseDoubleClicked(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { emit mousePressed(event); }
    void mouseMoveEvent(QMouseEvent* event) override { emit mouseMoved(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { emit mouseReleased(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { emit mouseDoubleClicked(event); }

private:
    Dib picture_;
    double pictureRatio_ = 1.0;
    bool smooth_ = false;
    Dib overlay_;
    QPoint overlayAt_;
    double overlayRatio_ = 1.0;
};
