/*
 * Shows modal dialogs for messages, yes/no questions, choices and file paths, and turns each exec
 * result into the small return codes that callers test. The file dialogs open over the window that
 * DialogAnchor returns.
 */
#include "app/forms/FormDialogs.h"

#include "app/forms/Kakunin.h"
#include "app/forms/Print.h"
#include "app/forms/Select.h"
#include "platform/forms/WindowPlacement.h"

#include <QFileDialog>

namespace {
// After a dialog closes, the window under it is repainted at once.
void RepaintAnchor()
{
    // Skipped when there is no anchor window.
    if (QWidget* anchor = DialogAnchor()) anchor->repaint();
}
}  // namespace

void FormDialogs::ShowMessageLines(const QStringList& lines)
{
    TPrintForm form(lines);
    form.exec();
    RepaintAnchor();
}

namespace {
int Confirm(const QStringList& lines, TKakuninForm::Default preferred)
{
    TKakuninForm form(lines, preferred);
    // Only exec result 1 counts as yes; any other close, cancel included, returns 2.
    const int result = form.exec() == 1 ? 1 : 2;
    RepaintAnchor();
    return result;
}
}  // namespace

int FormDialogs::AskConfirm(const QStringList& lines) { return Confirm(lines, TKakuninForm::Default::Yes); }

int FormDialogs::AskConfirmDefaultNo(const QStringList& lines)
{
    // The same question, with No as the preferred answer.
    return Confirm(lines, TKakuninForm::Default::No);
}

int FormDialogs::AskChoice(const QStringList& lines, const QStringList& choices)
{
    TSelectForm form(lines, choices);
    const int result = form.exec();
    RepaintAnchor();
    // Results outside 1 to 5 come back as 0.
    return result >= 1 && result <= 5 ? result : 0;
}

QString FormDialogs::BrowseFolder(const QString& caption, const QString& startFolder)
{
    // The three file dialogs return an empty string when cancelled.
    return QFileDialog::getExistingDirectory(DialogAnchor(), caption, startFolder);
}

QString FormDialogs::OpenFileName(const QString& caption, const QString& startFolder, const QString& filter)
{
    return QFileDialog::getOpenFileName(DialogAnchor(), caption, startFolder, filter);
}

QString FormDialogs::SaveFileName(const QString& caption, const QString& startPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(DialogAnchor(), caption, startPath, filter);
}
