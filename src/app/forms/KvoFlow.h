#pragma once
// Keeping what the user did to a photo: the Kvo save and renumber dialogs,
// the save button, the unsaved-edits prompt and the question before the
// window closes.

#include "kvo/KvoSaveCommands.h"

#include <QObject>

class TMainForm;
struct Invocation;

class KvoFlow : public QObject {
    Q_OBJECT
public:
    // Registers the Kvo save command (menu item, key and button).
    explicit KvoFlow(TMainForm& form);

    // The save dialog of the photo on view.
    void SaveCommand();
    // The renumber dialog; its "元画像" choice (99) hands over to renaming
    // the base photo.
    int ShowRenumberDialog();
    // The unsaved-edits prompt before the displayed photo is left: the index
    // to go on with, or -1 when a save failed and the caller must stop.
    int AskSaveEdits(int index);
    // Whether the window may close now: not while a slideshow draws or waits
    // (it is asked to stop), nor when saving the edits failed.
    bool QueryClose();

private:
    KvoCommandHooks Hooks();
    void Command(const Invocation& how);
    void SaveButtonCommand();

    TMainForm& f_;
};
