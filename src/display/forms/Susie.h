#pragma once
// The plug-in window: lists the image plug-ins loaded at start and helps
// the user add more (open the program folder, open the download page).

#include "decode/SpiLibrary.h"

#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QTableWidget>

class Launcher;

class TSusieForm : public QDialog {
    Q_OBJECT
public:
    TSusieForm(const QList<SpiDescription>& plugins, const QString& programFolder, Launcher& launcher,
               QWidget* parent = nullptr);

    // Adds the plug-in files that were not loaded below the loaded ones,
    // greyed, with the reason in place of the description.
    void ListRefused(const QList<SpiRefusal>& refused);

    QTableWidget* PluginGrid;
    QPushButton *FolderBtn, *HomePageBtn, *TojiruBtn;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid(const QList<SpiDescription>& plugins);
    void FolderBtnClick();
    void HomePageBtnClick();

    int loadedCount_ = 0;
    QString programFolder_;
    Launcher& launcher_;
};

// The SusieMenu command: the window over parent, shown modally.
void RunSusieForm(QWidget* parent, const QList<SpiDescription>& plugins, const QList<SpiRefusal>& refused,
                  const QString& programFolder);
