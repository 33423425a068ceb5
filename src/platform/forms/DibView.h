#pragma once
// A widget that shows a Dib as it is, without copying its pixels.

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
};
