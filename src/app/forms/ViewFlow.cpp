#include "app/forms/ViewFlow.h"

#include "app/ModeLabels.h"
#include "app/forms/CommentFlow.h"
#include "app/forms/FullScreenFlow.h"
#include "app/forms/KvoFlow.h"
#include "app/forms/Main.h"
#include "app/forms/PanoramaFlow.h"
#include "decode/Decoders.h"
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

ViewFlow::ViewFlow(TMainForm& form) : QObject(&form), f_(form) {}

void ViewFlow::OpenPhoto(int index)
{
    if (index < 1 || index > f_.State.PhotoCount) return;
    index = f_.Kvo().AskSaveEdits(index);
    if (index < 1 || index > f_.State.PhotoCount) return;
    BusyCursor busy;
    if (f_.State.PanoramaMode != 0) return f_.Panorama().OpenPanes();
    // A slide is drawn off screen; its comments come with the transition.
    if (f_.State.SlideshowRunning) {
        OpenListedPhoto(f_.State, f_.DisplayedInfo, index, *this);
        return;
    }
    ActiveView().HideComments();
    if (OpenListedPhoto(f_.State, f_.DisplayedInfo, index, *this) == OpenOutcome::Shown) f_.Comments().RedrawAll();
}

TPhotoView& ViewFlow::ActiveView() const
{
    TFullGamenForm* full = f_.FullScreen().Form();
    return f_.State.FullScreenActive && full ? full->View() : f_.View();
}

Dib& ViewFlow::RenderPicture() const
{
    return f_.State.SlideshowRunning ? f_.State.SlideBuffer : ActiveView().Picture();
}

void ViewFlow::OpenPhotoByPath(const QString& path) { f_.Folders().Navigator().OpenPhotoByPath(path); }

void ViewFlow::ShowLoading(const QString& name)
{
    if (f_.State.SlideshowRunning) return;  // the labels follow the slide onto the screen
    f_.Exif().ShowLoading(name);
    f_.repaint();
}

void ViewFlow::ShowInfo(const PhotoInfo& info) { f_.Exif().ShowInfo(info); }

void ViewFlow::RedrawStrip() { f_.Strip().DrawStrip(f_.State.StripDirection, true); }

void ViewFlow::ShowReadError(const QString& name, bool withMessage)
{
    // An unattended slideshow shows the photo black and goes on.
    if (f_.State.SlideshowRunning) {
        f_.State.SlideBuffer.Fill(0, 0, 0);
        return;
    }
    f_.Exif().ShowReadError(name);
    if (!withMessage) return;
    ShowMessageLines(ReadErrorLines(name));
    if (f_.State.PanoramaMode != 0) {  // only the pane of the unreadable photo
        RenderPicture().FillRect(f_.Display.PaneOriginX, f_.Display.PaneOriginY, f_.State.ViewWidth, f_.State.ViewHeight, 0, 0, 0);
        return ActiveView().update();
    }
    ActiveView().FillBlack();
    f_.repaint();
}

void ViewFlow::RedrawDisplayedPhoto()
{
    if (f_.State.ZoomActive && (f_.State.PanoramaMode == 0 || f_.Panorama().FillingPanes())) RenderZoomCurrent();
    else RenderCurrent();
}

void ViewFlow::RenderCurrent()
{
    // A pane renders fitted at its origin; the whole panorama by opening its panes again.
    if (f_.State.PanoramaMode != 0 && !f_.Panorama().FillingPanes()) return f_.Panorama().OpenPanes();
    if (!f_.State.PhotoDisplayed() || f_.State.SourceImage.IsEmpty()) return;
    if (f_.State.PanoramaMode == 0) f_.Display.PaneOriginX = f_.Display.PaneOriginY = 0;
    ShowRenderLabels(RenderView(f_.State, f_.Display, RenderPicture()));
    ActiveView().update();
}

void ViewFlow::RenderZoomCurrent()
{
    // In a panorama only a pane being filled renders zoomed (its Kvo file has zoom on), at its origin.
    const bool pane = f_.State.PanoramaMode != 0;
    if (pane && !f_.Panorama().FillingPanes()) return RenderCurrent();
    if (!f_.State.PhotoDisplayed() || f_.State.SourceImage.IsEmpty()) return;
    if (!pane) f_.Display.PaneOriginX = f_.Display.PaneOriginY = 0;
    const ZoomRenderResult result = RenderZoomView(f_.State, f_.Display, ActiveView().Zoom(), RenderPicture());
    // A pane's labels are the panorama's (set by the first pane), as a fitted pane's are.
    ShowRenderLabels(result.Labels);
    if (result.AllZoomButtons) f_.Henshu().EnableAllZoomButtons();
    if (result.MoveCursor) ActiveView().ResetCursor();
    ActiveView().update();
}

void ViewFlow::ShowRenderLabels(const RenderResult& labels)
{
    f_.Henshu().ShowRenderLabels(labels);
    if (labels.SizeLbl) f_.Exif().SetSizeText(*labels.SizeLbl);
    if (labels.Caption) f_.setWindowTitle(*labels.Caption);
    if (labels.ResetCursors) ActiveView().ResetCursor();
    if (labels.HistogramChanged) ShowHistogramChart();
}

void ViewFlow::RefreshModeLabels()
{
    const bool compact = f_.LayoutClass() == WindowLayout::LayoutClass::C640;
    const ModeLabelTexts t = ModeLabelsFor(f_.State.QualityMode, f_.State.GlobalEffect, f_.State.GlobalSharpness, compact);
    if (compact) f_.Histogram().ShowQualityLetter(t.qualityLetter, t.qualityLetterLeft);
    else f_.Gashitsu().ShowModes(t);
}

void ViewFlow::ResetLabelsForClass(WindowLayout::LayoutClass layoutClass)
{
    using WindowLayout::LayoutClass;
    f_.Histogram().ResetQualityLetter(layoutClass == LayoutClass::C640);
    if (layoutClass == LayoutClass::C640) return;
    f_.Gashitsu().Clear();
    if (layoutClass == LayoutClass::C800 || layoutClass == LayoutClass::C1024) f_.Henshu().ShowNoPhoto();
}

void ViewFlow::ShowHistogramChart() { f_.Histogram().ShowChart(f_.Display.HistogramImage); }

void ViewFlow::DrawHistogramNow()
{
    // In zoom mode the chart leaves out the black around a small zoomed photo.
    const bool zoom = f_.State.ZoomActive;
    const ZoomView& z = ActiveView().Zoom();
    if (DrawHistogram(f_.State, f_.Display, ActiveView().Picture(), zoom ? z.ZoomWidth : 0, zoom ? z.ZoomHeight : 0))
        ShowHistogramChart();
}

void ViewFlow::ClearHistogramNow()
{
    if (::ClearHistogram(f_.State, f_.Display)) ShowHistogramChart();
}

void ViewFlow::LeavePanorama()
{
    BusyCursor busy;
    f_.State.CommandsEnabled = false;
    f_.SyncMenuChecks();
    f_.Henshu().SetJoutai(QStringLiteral("【パノラマ解除中】"));
    f_.repaint();
    OpenPhoto(f_.State.CurrentPhoto);
    f_.State.CommandsEnabled = true;
}
