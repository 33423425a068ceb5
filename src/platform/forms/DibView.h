#pragma once
// A widget that shows a Dib as it is, without copying its pixels. A picture
// made in a scaled screen's device pixels says so with its ratio and is
// shown dot for dot instead of enlarged.

#include "platform/Dib.h"

#include <QImage>
#include <QWidget>

// Wraps a Dib's rows as a QImage (BGR888) that shares its memory; valid
// while the Dib is neither resized nor destroyed.
QImage DibAsImage(Dib& dib);
QImage DibAsImage(const Dib& dib);

class DibView : public QWidget {
    Q_OBJECT
public:
    explicit DibView(QWidget* parent = nullptr);
    Dib& Picture() { return picture_; }
    const Dib& Picture() const { return picture_; }
    // Picture pixels per logical pixel of the widget (1: one per pixel).
    void SetPictureRatio(double ratio) { pictureRatio_ = ratio > 0 ? ratio : 1.0; }
    double PictureRatio() const { return pictureRatio_; }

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
};
