#pragma once
// The photo over the whole screen, opened from the main window: the menu
// command, and what the full-screen view asks of the window behind it.

#include "slideshow/forms/FullGamen.h"

#include <QObject>

class TMainForm;

class FullScreenFlow : public QObject, private FullScreenHost {
    Q_OBJECT
public:
    // Registers the full-screen menu command.
    explicit FullScreenFlow(TMainForm& form);

    // Shows the view and returns when it has closed; with a slideshow it
    // starts the run as soon as the view is on screen.
    void Open(bool slideshow);
    // The view while it is open, else null.
    TFullGamenForm* Form() const { return form_; }

private:
    QWidget& Window() override;
    void RedrawPhoto() override;
    void RunSlideshow() override;
    void SlideshowCommand() override;
    void Run(CommandId id, const Invocation& how) override;
    void KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void Apply(const Effects& effects) override;
    void DrawStrip(int direction) override;
    void OpenPhoto(int index) override;
    QString PendingPhoto() override;
    void ShowHistogramChart() override;

    TMainForm& f_;
    TFullGamenForm* form_ = nullptr;
};
