#pragma once
// The main window decodes the photo it opens on a worker thread: a test
// that looks at the photo on view right after asking for it lets that
// photo arrive first. It waits for the decode without running the event
// loop, so nothing else the window has queued (its first activation, a
// timer) runs in between, as it did not when photos opened at once.

#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"

#include <QApplication>

inline void WaitForOpen(TMainForm& form) { form.Viewer().SettleOpen(); }

// The same for every main window, for a test that holds only another window.
inline void WaitForOpen()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TMainForm*>(window)) WaitForOpen(*form);
}
