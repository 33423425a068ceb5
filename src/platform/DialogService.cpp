/*
 * Routes every dialog call to one installed service, which is a log-only fallback until something
 * else is installed; the free functions forward to whichever service is current.
 */
#include "platform/DialogService.h"

#include <QtGlobal>

namespace {

// Until the program installs its dialogs (or a test its script), a message
// goes to the log and every question is answered "no".
class LogOnlyDialogs : public DialogService {
public:
    void ShowMessageLines(const QStringList& lines) override { qInfo("%s", qPrintable(lines.join('\n'))); }
    // Logs the lines and answers 2, the "no" result of the confirmation dialog.
    int AskConfirm(const QStringList& lines) override { ShowMessageLines(lines); return 2; }
    // 0 is the "no button pressed" result.
    int AskChoice(const QStringList& lines, const QStringList&) override { ShowMessageLines(lines); return 0; }
    QString BrowseFolder(const QString&, const QString&) override { return {}; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

LogOnlyDialogs fallback;
DialogService* installed = &fallback;

}  // namespace

DialogService& DialogService::Instance() { return *installed; }

// Passing null restores the fallback, so Instance never dereferences a null pointer.
void DialogService::Install(DialogService* service) { installed = service ? service : &fallback; }

void ShowMessageLines(const QStringList& lines) { DialogService::Instance().ShowMessageLines(lines); }

int AskConfirm(const QStringList& lines) { return DialogService::Instance().AskConfirm(lines); }

int AskConfirmDefaultNo(const QStringList& lines) { return DialogService::Instance().AskConfirmDefaultNo(lines); }

int AskChoice(const QStringList& lines, const QStringList& choices)
{
    DialogService& dialogs = DialogService::Instance();
    // Only this short form stores the answer in DialogResult; calling a service's AskChoice
    // directly leaves it unchanged.
    dialogs.DialogResult = dialogs.AskChoice(lines, choices);
    return dialogs.DialogResult;
}
