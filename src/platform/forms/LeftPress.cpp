/*
 * Makes a widget react to left presses through a filter that calls the handler and consumes the
 * event, while other buttons and events reach the widget as usual.
 */
#include "platform/forms/LeftPress.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

class PressFilter : public QObject {
public:
    PressFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        handler_();
        return true;
    }

private:
    std::function<void()> handler_;
};

}  // namespace

void OnLeftPress(QObject* owner, QWidget* widget, std::function<void()> handler)
{
    // Only the press is consumed; the matching release still reaches the widget.
    widget->installEventFilter(new PressFilter(owner, std::move(handler)));
}
