/*
 * Declares the on-screen side of DialogService. It covers message lines, a yes/no confirmation
 * with either default, a choice among given answers, and folder, open-file and save-file pickers.
 */
#pragma once
// The real dialogs behind the dialog service.

#include "platform/DialogService.h"

class FormDialogs : public DialogService {
public:
    void ShowMessageLines(const QStringList& lines) override;
    int AskConfirm(const QStringList& lines) override;
    int AskConfirmDefaultNo(const QStringList& lines) override;
    int AskChoice(const QStringList& lines, const QStringList& choices) override;
    QString BrowseFolder(const QString& caption, const QString& startFolder) override;
    QString OpenFileName(const QString& caption, const QString& startFolder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& startPath, const QString& filter) override;
};
