// Opening the photo of a list entry and showing it fitted in the view.
#include "app/forms/Main.h"
#include "display/Decoders.h"
#include "display/Histogram.h"
#include "display/MissingBasePhoto.h"
#include "display/PhotoInfo.h"
#include "display/Render.h"
#include "folders/PhotoList.h"
#include "kvo/KvoFile.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/DibView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

void TMainForm::OpenPhoto(int index, int direction)
{
    // Photo indexes count from 1; an index out of range does nothing.
    if (index < 1 || index > State.PhotoCount) return;
    BusyCursor busy;
    // The file name and size are left out because they are set just below.
    for (QLabel* label : {HidukeLbl, TimeLbl, CameraLbl, MakerLbl, SatsueiLbl, StrobeLbl,
                          SatsueiLbl2, ExtNameLbl, FileSizeLbl})
        label->clear();
    CameraLbl->setToolTip(QString());
    MakerLbl->setToolTip(QString());

    PhotoEntry& entry = State.PhotoList[index];
    entry.UnreadableMark = false;
    const QString name = entry.Name;
    QString path = State.CurrentFolder + '/' + name;

    // With the date cleared, the name gets the panel's full width.
    FileNameLbl->resize(ExifPnl->width() - 2, FileNameLbl->height());
    ShowFileNameLabels(name);
    SizeLbl->setText(QStringLiteral("(読み込み中)"));
    // An immediate repaint, so the loading text shows before the slow decode.
    repaint();
    ClearHistogramNow();

    // A companion file is opened through the photo it belongs to; if that photo is missing, the
    // user is asked what to do instead.
    const bool companion = IsKvoName(name);
    if (companion) {
        const QString base = ExistingBasePhoto(path);
        if (base.isEmpty()) {
            HandleMissingBasePhoto(index, path);
            return;
        }
        path = base;
    }

    // A photo whose panel is not read keeps no other photo's Exif block positions.
    DisplayedInfo = PhotoInfo{};
    // Exif is read only outside panorama mode and slideshows. A photo found unreadable stops here,
    // before any decoding.
    if (State.PanoramaMode == 0 && !State.SlideshowRunning) {
        ShowPhotoInfo(ReadPhotoInfo(path));
        if (DisplayedInfo.Unreadable) {
            ShowReadError(index, true);
            return;
        }
    }

    QString error;
    // A failed decode is logged with its reason and shown as a read error with a message.
    if (!DecodePhoto(path, PhotoExtension(QFileInfo(path).fileName()), State.SourceImage, {}, &error)) {
        qInfo("%s: %s", qPrintable(path), qPrintable(error));
        ShowReadError(index, true);
        return;
    }

    // The displayed-photo fields change only after a successful decode.
    State.DisplayedPhoto = name;
    State.DisplayedFolder = State.CurrentFolder;
    State.DisplayedFolderNo = State.PhotoFolderNo;
    State.DisplayedIndex = State.CurrentPhoto;
    State.ResetEdits(entry.ThumbRotation);
    State.PhotoEdited = false;
    State.ZoomActive = false;
    // Rotations 1 and 255 swap the sides, so a 4000×3000 source becomes 3000 wide and 4000 high.
    const bool swap = State.PhotoRotation == 1 || State.PhotoRotation == 255;
    State.ImageWidth = swap ? State.SourceImage.Height() : State.SourceImage.Width();
    State.ImageHeight = swap ? State.SourceImage.Width() : State.SourceImage.Height();
    if (companion) {
        KvoState stored;
        // The stored edits come from the companion's own path, not the base photo. They are
        // applied on top of the reset edits, using the source's unrotated size.
        ReadKvoFile(State.CurrentFolder + '/' + name, stored);
        ApplyKvoState(State, stored, State.SourceImage.Width(), State.SourceImage.Height());
    }
    Q_UNUSED(direction);
    RenderCurrent();
}

void TMainForm::HandleMissingBasePhoto(int index, const QString& kvoPath)
{
    const QString name = State.PhotoList[index].Name;
    // With no companion file on disk, or during a slideshow or panorama, the error shows without
    // any dialog.
    if (!QFileInfo(kvoPath).isFile() || State.SlideshowRunning || State.PanoramaMode != 0) {
        ShowReadError(index, false);
        return;
    }
    const QString basePath = KvoToPhotoName(kvoPath);
    const QString baseName = QFileInfo(basePath).fileName();
    // An answer of 1 lets the user pick the photo's new place; any other answer moves on to the
    // question about recycling.
    if (AskConfirm(MissingBasePhotoLines(baseName)) == 1) {
        // Point at the photo's new place: its companions move beside it.
        const QString picked = DialogService::Instance().OpenFileName(
            BasePhotoDialogTitle(name), State.CurrentFolder + '/' + baseName, QString());
        if (picked.isEmpty()) {
            ShowReadError(index, false);
            return;
        }
        QString moved;
        // Each companion is renamed to sit beside the picked photo. The folder-change flag is set
        // before each rename, and moved records only the new path of the file that was opened.
        for (const QString& companion : CollectKvoFiles(kvoPath)) {
            const QString target = RelocatedKvoPath(companion, baseName, picked);
            State.IgnoreNextFolderChange = true;
            if (QFile::rename(companion, target) && companion == kvoPath) moved = target;
        }
        // Opens the moved companion if its rename worked; otherwise shows a read error.
        if (!moved.isEmpty()) OpenPhotoByPath(moved);
        else ShowReadError(index, false);
        return;
    }
    if (AskConfirm(RecycleKvoLines(name)) != 1) {
        ShowReadError(index, false);
        return;
    }
    State.IgnoreNextFolderChange = true;
    // After recycling, the list is rebuilt. The position is kept but clamped: 5 of 5 becomes 4
    // when 4 entries remain.
    QFile::moveToTrash(kvoPath);
    State.DisplayedPhoto.clear();
    const int keep = State.CurrentPhoto;
    BuildPhotoList(State);
    State.CurrentPhoto = std::min(keep, State.PhotoCount);
    // Stores the position for this folder so it can be restored later.
    if (State.PhotoFolderNo >= 1) State.FolderPositions[State.PhotoFolderNo] = State.CurrentPhoto;
    // Opens the photo now at that position, if any are left.
    if (State.CurrentPhoto >= 1) OpenPhoto(State.CurrentPhoto, State.StripDirection);
}

void TMainForm::RenderCurrent()
{
    // Needs both a displayed photo and a decoded image; otherwise the view is left as it is.
    if (!State.PhotoDisplayed() || State.SourceImage.IsEmpty()) return;
    // A fitted render starts the pane at the origin.
    Display.PaneOriginX = Display.PaneOriginY = 0;
    const RenderResult result = RenderView(State, Display, ViewImg->Picture());
    // Each label is set only when the render produced a value for it.
    if (result.RitsuLbl) RitsuLbl->setText(*result.RitsuLbl);
    if (result.HenshuHint) HenshuLbl->setToolTip(*result.HenshuHint);
    if (result.JoutaiLbl) JoutaiLbl->setText(*result.JoutaiLbl);
    if (result.SizeLbl) SizeLbl->setText(*result.SizeLbl);
    if (result.ZoomButtonsNormal) {
        ZoomUpBtn->setEnabled(*result.ZoomButtonsNormal);
        ZoomDownBtn->setEnabled(*result.ZoomButtonsNormal);
        ZoomKaijoBtn->setEnabled(!*result.ZoomButtonsNormal);
    }
    if (result.HistogramChanged) ShowHistogramChart();
    ViewImg->update();
}

void TMainForm::ShowReadError(int index, bool withMessage)
{
    // An index out of range changes no state, and the labels show the last displayed name.
    if (index >= 1 && index <= State.PhotoCount) {
        State.PhotoList[index].UnreadableMark = true;
        State.DisplayedPhoto = State.PhotoList[index].Name;
        State.DisplayedFolder = State.CurrentFolder;
        State.DisplayedFolderNo = State.PhotoFolderNo;
        State.DisplayedIndex = State.CurrentPhoto;
        State.ResetEdits(0);
    }
    ShowFileNameLabels(State.DisplayedPhoto);
    SizeLbl->setText(QStringLiteral("読み込みエラー"));
    // Without a message the view keeps its old picture; with one it is filled black.
    if (withMessage) {
        ShowMessageLines(ReadErrorLines(State.DisplayedPhoto));
        ViewImg->Picture().Fill(0, 0, 0);
        ViewImg->update();
        repaint();
    }
}

void TMainForm::ShowPhotoInfo(const PhotoInfo& info)
{
    // OpenPhoto reads Unreadable from this stored copy. The placement matches TExifPanel::ShowInfo
    // but without FitRows.
    DisplayedInfo = info;
    const int panel = ExifPnl->width();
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

void TMainForm::ShowFileNameLabels(const QString& name)
{
    const FileNameLabels labels = FileNameLabelTexts(name);
    FileNameLbl->setText(labels.FileNameLbl);
    ExtNameLbl->setText(labels.ExtNameLbl);
    FileNameLbl->setToolTip(labels.Hint);
    ExtNameLbl->setToolTip(labels.Hint);
}

void TMainForm::DrawHistogramNow()
{
    // In zoom mode the chart leaves out the black around a small zoomed photo.
    const bool zoom = State.ZoomActive;
    // Passes the zoomed size only in zoom mode, and 0 for both sides otherwise.
    if (DrawHistogram(State, Display, ViewImg->Picture(), zoom ? Zoom.ZoomWidth : 0, zoom ? Zoom.ZoomHeight : 0))
        ShowHistogramChart();
}

void TMainForm::ClearHistogramNow()
{
    if (ClearHistogram(State, Display)) ShowHistogramChart();
}

void TMainForm::ShowHistogramChart()
{
    HistgramImg->Picture() = Display.HistogramImage;
    HistgramImg->update();
}

// Uses the zoom render while zoom is active, else the fitted render.
void TMainForm::RedrawDisplayedPhoto()
{
    if (State.ZoomActive) RenderZoomCurrent();
    else RenderCurrent();
}
