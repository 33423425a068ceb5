#pragma once
// The slideshow from the main window (and from the full-screen view): the
// settings dialog, the run with its input and labels, and the stop request.

#include <QObject>

class TMainForm;

class SlideshowFlow : public QObject {
    Q_OBJECT
public:
    // Registers the slideshow menu command.
    explicit SlideshowFlow(TMainForm& form);

    // The settings dialog, then the run in the window or over the whole screen.
    void Command();
    // A run in whichever view is open; returns when it has ended.
    void RunHere();
    // Asks the run to end at its next event point.
    void Stop();

private:
    TMainForm& f_;
};
