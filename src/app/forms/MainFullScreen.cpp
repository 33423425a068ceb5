// Opening the full-screen view from the main window.
#include "app/forms/Main.h"
#include "platform/DialogService.h"
#include "slideshow/forms/FullGamen.h"

void TMainForm::OpenFullScreen(bool slideshow)
{
    // Does nothing while commands are disabled, and never opens a second full-screen view over one
    // that is already active.
    if (!State.CommandsEnabled || State.FullScreenActive) return;
    // Only a slideshow may start with no photo on view; otherwise the help lines are shown and
    // nothing opens.
    if (!slideshow && !State.PhotoDisplayed()) {
        ShowMessageLines({QStringLiteral("このメニューは、現在表示されている写真を"),
                          QStringLiteral("画面いっぱいに表示するときに使います。"),
                          QStringLiteral("（画面いっぱい表示のまま、『Z』『X』などの"),
                          QStringLiteral("　キーも使えます。『ESC』キーで戻ります）")});
        return;
    }
    State.FullScreenSlideshow = slideshow;
    TFullGamenForm form(*this);
    // The pointer is set only around Open and cleared before the stack form is destroyed at the
    // end of this method.
    fullScreen_ = &form;
    form.Open();
    fullScreen_ = nullptr;
    State.FullScreenSlideshow = false;
    show();
    activateWindow();
    repaint();
}
