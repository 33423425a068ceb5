#pragma once
// Reaching a window's controls by their object names, and waiting for the
// window to get somewhere instead of for a fixed time.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

template <class T = QWidget>
T* Control(const QObject& root, const QString& name)
{
    T* found = root.findChild<T*>(name);
    if (!found) ADD_FAILURE() << "no control named " << name.toStdString();
    return found;
}

// Processes events until done() holds; false when the time ran out first.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
