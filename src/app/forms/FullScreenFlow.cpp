/*
 * Links the main window to the full-screen view. The menu command opens the view. While it is
 * open, the view calls back through the host methods, and each one forwards to the main window or
 * one of its flows. Open runs the view as a local object and records it in form_ only for that
 * time, so Form() is non-null only while the view is on screen.
 */
#include "app/forms/FullScreenFlow.h"

#include "app/forms/CommentFlow.h"
#include "app/forms/Main.h"
#include "app/forms/SlideshowFlow.h"
#include "app/forms/ViewFlow.h"
#include "platform/DialogService.h"
#include "thumbnails/forms/ThumbPanel.h"

FullScreenFlow::FullScreenFlow(TMainForm& form) : QObject(&form), f_(form)
{
    // From the menu the view opens without a slideshow, so it needs a photo on view.
    f_.On(CommandId::N47, [this](const Invocation&) { Open(false); });
}

void FullScreenFlow::Open(bool slideshow)
{
    ViewerState& s = f_.State;
    // A call while the view is already open, or while commands are blocked, does nothing, so form_
    // is never overwritten by a second view.
    if (!s.CommandsEnabled || s.FullScreenActive) return;
    // A slideshow may open with nothing on view. A plain view needs a displayed photo; otherwise
    // the user gets the usage text instead.
    if (!slideshow && !s.PhotoDisplayed()) {
        ShowMessageLines({QStringLiteral("このメニューは、現在表示されている写真を"),
                          QStringLiteral("画面いっぱいに表示するときに使います。"),
                          QStringLiteral("（画面いっぱい表示のまま、『Z』『X』などの"),
                          QStringLiteral("　キーも使えます。『ESC』キーで戻ります）")});
        return;
    }
    s.FullScreenSlideshow = slideshow;
    TFullGamenForm form(s, f_.Display, *this);
    // form_ points at a stack object, so it is cleared before the object goes out of scope at the
    // end of Open.
    form_ = &form;
    form.Open();
    form_ = nullptr;
    // Once the view has closed, the slideshow flag is reset. The main window is then shown,
    // activated and repainted at once, so it is drawn before the next event.
    s.FullScreenSlideshow = false;
    f_.show();
    f_.activateWindow();
    f_.repaint();
}

QWidget& FullScreenFlow::Window() { return f_; }

void FullScreenFlow::RedrawPhoto()
{
    f_.Viewer().RedrawDisplayedPhoto();
    f_.Comments().RedrawAll();
}

void FullScreenFlow::RunSlideshow() { f_.Slideshow().RunHere(); }

void FullScreenFlow::SlideshowCommand() { f_.Slideshow().Command(); }

void FullScreenFlow::Run(CommandId id, const Invocation& how) { f_.Run(id, how); }

void FullScreenFlow::KeyDown(int key, Qt::KeyboardModifiers modifiers) { f_.KeyDown(key, modifiers); }

void FullScreenFlow::Apply(const Effects& effects) { f_.Apply(effects); }

void FullScreenFlow::DrawStrip(int direction) { f_.Strip().DrawStrip(direction, false); }

void FullScreenFlow::OpenPhoto(int index) { f_.OpenPhoto(index); }

QString FullScreenFlow::PendingPhoto() { return f_.Viewer().PendingPhoto(); }

void FullScreenFlow::ShowHistogramChart() { f_.Viewer().ShowHistogramChart(); }
