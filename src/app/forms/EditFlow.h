#pragma once
// The edit commands that ask or remember something beyond the shared state:
// rotation (remembered by the thumbnail cache), undoing every edit, the
// histogram's automatic and manual modes, and the brightness, sharpness and
// magnification dialogs.

#include "display/AdjustCommands.h"

#include <QObject>

class TMainForm;
struct Invocation;

class EditFlow : public QObject {
    Q_OBJECT
public:
    // Registers the edit commands.
    explicit EditFlow(TMainForm& form);

private:
    RememberRotationFn RotationMemory();
    void ResetAllEditsCommand();
    void HistogramAutoCommand();
    void HistogramClickCommand();
    void AkarusaCommand(const Invocation& how);
    void SharpCommand(const Invocation& how);
    void DirectMagnificationCommand();

    TMainForm& f_;
};
