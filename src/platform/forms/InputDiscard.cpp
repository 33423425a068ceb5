/*
 * Discards queued input by installing an application-wide event filter, letting the event loop run
 * for two passes of at most 5 ms each so queued events reach the filter, then removing it. Key and
 * shortcut events are always swallowed. Mouse buttons and the wheel are swallowed only when the
 * caller asks for more than keys. Mouse moves and all other events pass through.
 */
#include "platform/forms/InputDiscard.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Swallows the input events that are delivered while it is installed.
class InputSwallower : public QObject {
public:
    explicit InputSwallower(bool keysOnly) : keysOnly_(keysOnly) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return !keysOnly_;
        default: return false;
        }
    }

private:
    bool keysOnly_;
};

void Drain(bool keysOnly)
{
    InputSwallower swallower(keysOnly);
    QCoreApplication::instance()->installEventFilter(&swallower);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers, 5);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::instance()->removeEventFilter(&swallower);
}

}  // namespace

void DiscardPendingInput() { Drain(false); }

void DiscardPendingKeys() { Drain(true); }
