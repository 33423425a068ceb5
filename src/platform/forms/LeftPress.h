#pragma once
// Making a label or panel clickable: the handler runs on a left-button press.

#include <QObject>
#include <functional>

class QWidget;

// The filter is owned by owner and consumes the press.
void OnLeftPress(QObject* owner, QWidget* widget, std::function<void()> handler);
