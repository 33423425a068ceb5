#include "platform/forms/InputMethod.h"

#include <QApplication>
#include <QInputMethod>
#include <QWidget>

namespace {

// Under Wayland without an input-method module the compositor composes
// (its text-input protocol, one surface at a time): a closing dialog's
// composition ends with its surface, and Qt's side of that protocol reaches
// for the seat, which a compositor without input devices (a headless one)
// does not have, and crashes.
bool CompositorComposes()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    const QByteArray module = qgetenv("QT_IM_MODULE");
    return module.isEmpty() || module == "wayland";
}

}  // namespace

void CloseInputMethod(QWidget* window)
{
    if (CompositorComposes()) return;
    // Only while the window still holds the focus does the commit land in it.
    if (window && window->isAncestorOf(QApplication::focusWidget())) QApplication::inputMethod()->commit();
    DropInputMethod();
}

void DropInputMethod()
{
    if (CompositorComposes()) return;
    QApplication::inputMethod()->reset();
    QApplication::inputMethod()->hide();
}
