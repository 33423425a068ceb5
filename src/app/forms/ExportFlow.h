#pragma once
// Saving the picture on view as a new JPEG or BMP file: the menu item, the
// options dialog (which may hand over to a Kvo save), the question about
// the fast mode, the black bars and the file itself.

#include <QObject>
#include <QString>

class Dib;
class TMainForm;

class ExportFlow : public QObject {
    Q_OBJECT
public:
    // Registers the export menu command.
    explicit ExportFlow(TMainForm& form);

    // The options dialog, then the file in the chosen format.
    void SaveAsImage();

private:
    void MenuCommand();
    void Export(bool panorama);
    void PanesToSrgb(Dib& picture) const;

    TMainForm& f_;
    QString lastSaveFolder_;  // where the last export went
};
