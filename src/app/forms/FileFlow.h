#pragma once
// Photo files from the main window: delete, rename, moves by dragging a
// strip cell or the view onto the folder tree, the folder dialog, and the
// other applications a photo is opened in.

#include "fileops/FileCommands.h"

#include <QObject>
#include <QPoint>

class TMainForm;

class FileFlow : public QObject, private FileOpsView {
    Q_OBJECT
public:
    // Registers the file commands and connects the drops and the folder menu.
    explicit FileFlow(TMainForm& form);

    // Forgets the displayed photo, as before its file goes away.
    void ReleaseDisplayedPhoto();

private:
    void AppSetCommand();
    void FolderMenu(const QPoint& anchor);
    int ShowFolderDialog(const QString& folder, bool withButtons, const QPoint& anchor);
    void DropCellOnTree(int cell, const QPoint& globalPos);
    void DropViewOnTree(const QPoint& globalPos);

    // FileOpsView
    void BlankView() override;
    void DrawStrip(int direction, bool refresh) override;
    void OpenPhoto(int index) override;
    void ShowFileNameLabels(const QString& name) override;
    QString AskNewPhotoName(const QString& name) override;
    int AskSaveEditsBeforeMove(int displayedIndex) override;
    int ShowRenumberDialog() override;

    TMainForm& f_;
};
