// The photo on view: opening it, rendering it fitted or zoomed, and the
// labels, chart and mode marks that follow a render.
#include "app/ModeLabels.h"
#include "app/forms/CommentFlow.h"
#include "app/forms/Main.h"
#include "app/forms/PanoramaFlow.h"
#include "display/Decoders.h"
#include "display/Histogram.h"
#include "display/Render.h"
#include "display/Zoom.h"
#include "display/forms/ExifPanel.h"
#include "display/forms/GashitsuPanel.h"
#include "display/forms/HenshuPanel.h"
#include "display/forms/HistgramPanel.h"
#include "display/forms/PhotoView.h"
#include "folders/forms/FolderPanel.h"
#include "platform/DialogService.h"
#include "platform/forms/BusyCursor.h"
#include "slideshow/forms/FullGamen.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QAction>

void TMainForm::OpenPhoto(int index)
{
    if (index < 1 || index > State.PhotoCount) return;
    index = AskSaveEdits(index);
    if (index < 1 || index > State.PhotoCount) return;
    BusyCursor busy;
    if (State.PanoramaMode != 0) return panorama_->OpenPanes();
    // A slide is drawn off screen; its comments come with the transition.
    if (State.SlideshowRunning) {
        OpenListedPhoto(State, DisplayedInfo, index, *this);
        return;
    }
    ActiveView().HideComments();
    if (OpenListedPhoto(State, DisplayedInfo, index, *this) == OpenOutcome::Shown) comments_->RedrawAll();
}

TPhotoView& TMainForm::ActiveView() const
{
    return State.FullScreenActive && fullScreen_ ? fullScreen_->View() : *ViewImg;
}

Dib& TMainForm::RenderPicture() const
{
    return State.SlideshowRunning ? const_cast<Dib&>(State.SlideBuffer) : ActiveView().Picture();
}

void TMainForm::OpenPhotoByPath(const QString& path) { FolderPnl->Navigator().OpenPhotoByPath(path); }

void TMainForm::ShowLoading(const QString& name)
{
    if (State.SlideshowRunning) return;  // the labels follow the slide onto the screen
    ExifPnl->ShowLoading(name);
    repaint();
}

void TMainForm::ShowInfo(const PhotoInfo& info) { ExifPnl->ShowInfo(info); }

void TMainForm::RedrawStrip() { ThumbPnl->DrawStrip(State.StripDirection, true); }

void TMainForm::ShowReadError(const QString& name, bool withMessage)
{
    // An unattended slideshow shows the photo black and goes on.
    if (State.SlideshowRunning) {
        State.SlideBuffer.Fill(0, 0, 0);
        return;
    }
    ExifPnl->ShowReadError(name);
    if (!withMessage) return;
    ShowMessageLines(ReadErrorLines(name));
    if (State.PanoramaMode != 0) {  // only the pane of the unreadable photo
        RenderPicture().FillRect(Display.PaneOriginX, Display.PaneOriginY, State.ViewWidth, State.ViewHeight, 0, 0, 0);
        return ActiveView().update();
    }
    ActiveView().FillBlack();
    repaint();
}

void TMainForm::RedrawDisplayedPhoto()
{
    if (State.ZoomActive && (State.PanoramaMode == 0 || panorama_->FillingPanes())) RenderZoomCurrent();
    else RenderCurrent();
}

void TMainForm::RenderCurrent()
{
    // A pane renders fitted at its origin; the whole panorama by opening its panes again.
    if (State.PanoramaMode != 0 && !panorama_->FillingPanes()) return panorama_->OpenPanes();
    if (!State.PhotoDisplayed() || State.SourceImage.IsEmpty()) return;
    if (State.PanoramaMode == 0) Display.PaneOriginX = Display.PaneOriginY = 0;
    ShowRenderLabels(RenderView(State, Display, RenderPicture()));
    ActiveView().update();
}

void TMainForm::RenderZoomCurrent()
{
    // In a panorama only a pane being filled renders zoomed (its Kvo file has zoom on), at its origin.
    const bool pane = State.PanoramaMode != 0;
    if (pane && !panorama_->FillingPanes()) return RenderCurrent();
    if (!State.PhotoDisplayed() || State.SourceImage.IsEmpty()) return;
    if (!pane) Display.PaneOriginX = Display.PaneOriginY = 0;
    const ZoomRenderResult result = RenderZoomView(State, Display, ActiveView().Zoom(), RenderPicture());
    // A pane's labels are the panorama's (set by the first pane), as a fitted pane's are.
    ShowRenderLabels(result.Labels);
    if (result.AllZoomButtons) HenshuPnl->EnableAllZoomButtons();
    if (result.MoveCursor) ActiveView().ResetCursor();
    ActiveView().update();
}

void TMainForm::ShowRenderLabels(const RenderResult& labels)
{
    HenshuPnl->ShowRenderLabels(labels);
    if (labels.SizeLbl) ExifPnl->SetSizeText(*labels.SizeLbl);
    if (labels.Caption) setWindowTitle(*labels.Caption);
    if (labels.ResetCursors) ActiveView().ResetCursor();
    if (labels.HistogramChanged) ShowHistogramChart();
}

void TMainForm::RefreshModeLabels()
{
    const bool compact = layoutClass_ == WindowLayout::LayoutClass::C640;
    const ModeLabelTexts t = ModeLabelsFor(State.QualityMode, State.GlobalEffect, State.GlobalSharpness, compact);
    if (compact) HistgramPnl->ShowQualityLetter(t.qualityLetter, t.qualityLetterLeft);
    else GashitsuPnl->ShowModes(t);
}

void TMainForm::ResetLabelsForClass(WindowLayout::LayoutClass layoutClass)
{
    using WindowLayout::LayoutClass;
    HistgramPnl->ResetQualityLetter(layoutClass == LayoutClass::C640);
    if (layoutClass == LayoutClass::C640) return;
    GashitsuPnl->Clear();
    if (layoutClass == LayoutClass::C800 || layoutClass == LayoutClass::C1024) HenshuPnl->ShowNoPhoto();
}

void TMainForm::ShowHistogramChart() { HistgramPnl->ShowChart(Display.HistogramImage); }

void TMainForm::DrawHistogramNow()
{
    // In zoom mode the chart leaves out the black around a small zoomed photo.
    const bool zoom = State.ZoomActive;
    const ZoomView& z = ActiveView().Zoom();
    if (DrawHistogram(State, Display, ActiveView().Picture(), zoom ? z.ZoomWidth : 0, zoom ? z.ZoomHeight : 0))
        ShowHistogramChart();
}

void TMainForm::ClearHistogramNow()
{
    if (::ClearHistogram(State, Display)) ShowHistogramChart();
}

void TMainForm::LeavePanorama()
{
    // Panes end: the photo of the strip is opened alone again.
    BusyCursor busy;
    State.CommandsEnabled = false;
    SyncMenuChecks();
    HenshuPnl->SetJoutai(QStringLiteral("【パノラマ解除中】"));
    repaint();
    OpenPhoto(State.CurrentPhoto);
    State.CommandsEnabled = true;
}
