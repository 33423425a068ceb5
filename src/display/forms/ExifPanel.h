#pragma once
// The photo-information panel (ExifPnl): file name and extension, shooting
// date and time, size, file size, camera, maker and shooting data.

#include "layout/WindowLayout.h"

#include <QWidget>

class QLabel;
struct PhotoInfo;

class TExifPanel : public QWidget {
    Q_OBJECT
public:
    explicit TExifPanel(QWidget* parent);

    void Place(const WindowLayout::Template& t);
    void Empty();
    // A photo starts loading: its name, "(読み込み中)", the rest cleared.
    void ShowLoading(const QString& name);
    void ShowInfo(const PhotoInfo& info);
    void ShowFileName(const QString& name);
    void ShowReadError(const QString& name);
    void SetSizeText(const QString& text);

private:
    void FitRows();
    void FitSizeRow();

    QWidget* ExifLblPnl = nullptr;
    QLabel *FileNameLbl = nullptr, *ExtNameLbl = nullptr, *HidukeLbl = nullptr, *TimeLbl = nullptr,
           *SizeLbl = nullptr, *FileSizeLbl = nullptr, *CameraLbl = nullptr, *MakerLbl = nullptr,
           *SatsueiLbl = nullptr, *StrobeLbl = nullptr, *SatsueiLbl2 = nullptr;
};
