#pragma once
// Moving through the photos: the next and previous photo, the strip's
// scrolls and ends, the folder steps, the wide thumbnail window, a chosen
// cell of the strip or of the wide window, and the wide mode's key.

#include <QObject>
#include <functional>

class TMainForm;
struct Invocation;

class NavigationFlow : public QObject {
    Q_OBJECT
public:
    // Registers the step commands and connects the strip and the wide window.
    explicit NavigationFlow(TMainForm& form);

private:
    // The work runs with the mouse parked on the strip's selection frame.
    void WithCursorOnSelection(const std::function<void()>& work);
    void PhotoStep(bool next, const Invocation& how);
    void OpenCell(int cell);
    void OpenWideThumbs();

    TMainForm& f_;
};
