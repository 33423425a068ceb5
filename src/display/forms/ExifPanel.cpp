#include "display/forms/ExifPanel.h"

#include "display/PhotoInfo.h"
#include "kvo/KvoNames.h"
#include "platform/forms/PanelControls.h"

using namespace PanelControls;

TExifPanel::TExifPanel(QWidget* parent) : QWidget(parent)
{
    StylePanel(this, "ExifPnl", PanelColour);
    ExifLblPnl = Panel(this, "ExifLblPnl", CaptionColour);
    Label(ExifLblPnl, "ExifLbl", QStringLiteral("写真の情報"), {4, 0, 120, 16}, 12, true);
    auto row = [](int k) { return 19 + k * 16; };
    FileNameLbl = Label(this, "FileNameLbl", QString(), {3, row(0), 140, 15});
    HidukeLbl = Label(this, "HidukeLbl", QString(), {0, row(0), 56, 15});
    ExtNameLbl = Label(this, "ExtNameLbl", QString(), {3, row(1), 70, 15});
    SizeLbl = Label(this, "SizeLbl", QString(), {74, row(1), 80, 15});
    TimeLbl = Label(this, "TimeLbl", QString(), {0, row(1), 50, 15});
    CameraLbl = Label(this, "CameraLbl", QString(), {3, row(2), 130, 15});
    FileSizeLbl = Label(this, "FileSizeLbl", QString(), {0, row(2), 64, 15});
    FileSizeLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakerLbl = Label(this, "MakerLbl", QString(), {3, row(3), 200, 15});
    SatsueiLbl = Label(this, "SatsueiLbl", QString(), {3, row(4), 180, 15});
    StrobeLbl = Label(this, "StrobeLbl", QString(), {184, row(4), 16, 15});
    SatsueiLbl2 = Label(this, "SatsueiLbl2", QString(), {3, row(5), 200, 15});
}

void TExifPanel::Place(const WindowLayout::Template& t)
{
    const QRect info = t.infoPanel;
    setGeometry(info);
    ExifLblPnl->setGeometry(2, 2, info.width() - 4, 16);
    FileNameLbl->resize(HidukeLbl->text().isEmpty() ? info.width() - 2 : info.width() - 68, 15);
    HidukeLbl->move(info.width() - 59, HidukeLbl->y());
    TimeLbl->move(info.width() - 52, TimeLbl->y());
    FileSizeLbl->move(info.width() - FileSizeLbl->width() - 1, FileSizeLbl->y());
}

void TExifPanel::Empty()
{
    for (QLabel* label : {FileNameLbl, ExtNameLbl, HidukeLbl, TimeLbl, SizeLbl, FileSizeLbl,
                          CameraLbl, MakerLbl, SatsueiLbl, StrobeLbl, SatsueiLbl2}) {
        label->clear();
        label->setToolTip(QString());
    }
    FileNameLbl->resize(width() - 2, FileNameLbl->height());
}

void TExifPanel::ShowLoading(const QString& name)
{
    for (QLabel* label : {HidukeLbl, TimeLbl, CameraLbl, MakerLbl, SatsueiLbl, StrobeLbl,
                          SatsueiLbl2, ExtNameLbl, FileSizeLbl})
        label->clear();
    CameraLbl->setToolTip(QString());
    MakerLbl->setToolTip(QString());
    FileNameLbl->resize(width() - 2, FileNameLbl->height());
    ShowFileName(name);
    SizeLbl->setText(QStringLiteral("(読み込み中)"));
}

void TExifPanel::ShowInfo(const PhotoInfo& info)
{
    const int panel = width();
    FileSizeLbl->setText(info.FileSizeLbl);
    FileSizeLbl->move(panel - FileSizeLbl->width() - 1, FileSizeLbl->y());
    HidukeLbl->setText(info.HidukeLbl);
    TimeLbl->setText(info.TimeLbl);
    FileNameLbl->resize(info.HasShootingDate ? panel - 68 : panel - 2, FileNameLbl->height());
    CameraLbl->setText(info.CameraLbl);
    CameraLbl->setToolTip(info.CameraHint);
    MakerLbl->setText(info.MakerLbl);
    MakerLbl->setToolTip(info.MakerHint);
    SatsueiLbl->setText(info.SatsueiLbl);
    SatsueiLbl->adjustSize();
    StrobeLbl->setText(info.StrobeLbl);
    StrobeLbl->move(SatsueiLbl->x() + SatsueiLbl->width() + 2, SatsueiLbl->y());
    SatsueiLbl2->setText(info.SatsueiLbl2);
}

void TExifPanel::ShowFileName(const QString& name)
{
    const FileNameLabels labels = FileNameLabelTexts(name);
    FileNameLbl->setText(labels.FileNameLbl);
    ExtNameLbl->setText(labels.ExtNameLbl);
    FileNameLbl->setToolTip(labels.Hint);
    ExtNameLbl->setToolTip(labels.Hint);
}

void TExifPanel::ShowReadError(const QString& name)
{
    ShowFileName(name);
    SizeLbl->setText(QStringLiteral("読み込みエラー"));
}

void TExifPanel::SetSizeText(const QString& text) { SizeLbl->setText(text); }
