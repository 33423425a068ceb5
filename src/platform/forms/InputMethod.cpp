#include "platform/forms/InputMethod.h"

#include <QApplication>
#include <QInputMethod>
#include <QWidget>

void CloseInputMethod(QWidget* window)
{
    QInputMethod* im = QApplication::inputMethod();
    // Only while the window still holds the focus does the commit land in it.
    if (window && window->isAncestorOf(QApplication::focusWidget())) im->commit();
    im->reset();
    im->hide();
}
