#include "app/forms/ViewFlow.h"

#include "app/ModeLabels.h"
#include "app/forms/CommentFlow.h"
#include "app/forms/FullScreenFlow.h"
#include "app/forms/KvoFlow.h"
#include "app/forms/Main.h"
#include "app/forms/PanoramaFlow.h"
#include "decode/Decoders.h"
#include "display/Histogram.h"
#include "display/PhotoLoader.h"
#include "display/PhotoPrefetch.h"
#include "display/Render.h"
#include "display/WholeSensor.h"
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

#include <utility>

ViewFlow::ViewFlow(TMainForm& form)
    : QObject(&form), f_(form), s_(form.State), display_(form.Display), loader_(new PhotoLoader(this)),
      wholeSensor_(new WholeSensorLoader(this))
{
}

ViewFlow::~ViewFlow() = default;

void ViewFlow::OpenPhoto(int index)
{
    if (index < 1 || index > s_.PhotoCount) return;
    // The newest open wins: the one still decoding is given up, and the
    // sensor of a RAW left behind is no longer developed.
    loader_->Cancel();
    slide_ = pane_ = false;
    wholeSensor_->Cancel();
    busy_.reset();
    index = f_.Kvo().AskSaveEdits(index);
    if (index < 1 || index > s_.PhotoCount) return;
    BusyCursor busy;
    if (s_.PanoramaMode != 0) return f_.Panorama().OpenPanes();
    // A slide is drawn off screen; its comments come with the transition.
    if (!s_.SlideshowRunning) ActiveView().HideComments();
    OpenRequest request;
    if (BeginListedOpen(s_, f_.DisplayedInfo, index, *this, request) != OpenOutcome::Decoding) return;
    busy_ = std::make_unique<BusyCursor>();
    slide_ = s_.SlideshowRunning;
    loader_->Start(std::move(request),
                   [this](const OpenRequest& r, DecodedPhoto& result) { Arrive(r, result); });
}

void ViewFlow::Arrive(const OpenRequest& request, DecodedPhoto& result)
{
    busy_.reset();
    const bool slide = std::exchange(slide_, false);
    BusyCursor busy;  // the render that follows
    if (FinishListedOpen(s_, request, result, *this) == OpenOutcome::Shown && !slide) f_.Comments().RedrawAll();
}

void ViewFlow::DecodePane(OpenRequest request, std::function<void(const OpenRequest&, DecodedPhoto&)> arrived)
{
    busy_ = std::make_unique<BusyCursor>();
    slide_ = s_.SlideshowRunning;
    pane_ = true;
    loader_->Start(std::move(request),
                   [this, arrived = std::move(arrived)](const OpenRequest& r, DecodedPhoto& result) {
                       busy_.reset();
                       slide_ = pane_ = false;
                       arrived(r, result);  // may ask for the next pane
                   });
}

bool ViewFlow::SlidePending() const { return slide_ && loader_->Pending(); }

QString ViewFlow::GiveUpSlide()
{
    if (!SlidePending()) return QString();
    const QString name = PendingPhoto();
    loader_->Cancel();
    busy_.reset();
    slide_ = pane_ = false;
    return name;
}

void ViewFlow::SettleOpen()
{
    // The panes come one after another: each one's arrival asks for the next.
    while (loader_->Pending()) loader_->Settle();
}

bool ViewFlow::OpenPending() const { return loader_->Pending(); }

QString ViewFlow::PendingPhoto() const
{
    const OpenRequest* request = loader_->PendingRequest();
    if (!request || request->Folder != s_.CurrentFolder) return QString();
    return pane_ ? f_.Panorama().PendingPhoto() : request->Name;
}

TPhotoView& ViewFlow::ActiveView() const
{
    TFullGamenForm* full = f_.FullScreen().Form();
    return s_.FullScreenActive && full ? full->View() : f_.View();
}

Dib& ViewFlow::RenderPicture() const
{
    return s_.SlideshowRunning ? s_.SlideBuffer : ActiveView().Picture();
}

void ViewFlow::OpenPhotoByPath(const QString& path) { f_.Folders().Navigator().OpenPhotoByPath(path); }

void ViewFlow::ShowLoading(const QString& name)
{
    if (s_.SlideshowRunning) return;  // the labels follow the slide onto the screen
    f_.Exif().ShowLoading(name);
    // Shown at once; the rest of the window is painted with the photo (a
    // whole window painted and sent to the screen here cost a step at 200 %
    // a millisecond and more).
    f_.Exif().repaint();
}

void ViewFlow::ShowInfo(const PhotoInfo& info) { f_.Exif().ShowInfo(info); }

void ViewFlow::RedrawStrip() { f_.Strip().DrawStrip(s_.StripDirection, true); }

void ViewFlow::ShowReadError(const QString& name, bool withMessage)
{
    // An unattended slideshow shows the photo black and goes on.
    if (s_.SlideshowRunning) {
        s_.SlideBuffer.Fill(0, 0, 0);
        return;
    }
    f_.Exif().ShowReadError(name);
    if (!withMessage) return;
    ShowMessageLines(ReadErrorLines(name));
    if (s_.PanoramaMode != 0) {  // only the pane of the unreadable photo
        RenderPicture().FillRect(display_.PaneOriginX, display_.PaneOriginY, s_.ViewWidth, s_.ViewHeight, 0, 0, 0);
        return ActiveView().update();
    }
    ActiveView().FillBlack();
    f_.repaint();
}

void ViewFlow::RedrawDisplayedPhoto()
{
    if (s_.ZoomActive && (s_.PanoramaMode == 0 || f_.Panorama().FillingPanes())) RenderZoomCurrent();
    else RenderCurrent();
}

void ViewFlow::RenderCurrent()
{
    // A pane renders fitted at its origin; the whole panorama by opening its panes again.
    if (s_.PanoramaMode != 0 && !f_.Panorama().FillingPanes()) return f_.Panorama().OpenPanes();
    if (!s_.PhotoDisplayed() || s_.SourceImage.IsEmpty()) return;
    if (s_.PanoramaMode == 0) display_.PaneOriginX = display_.PaneOriginY = 0;
    ShowRenderLabels(RenderView(s_, display_, RenderPicture(), drawnAhead_));
    ActiveView().update();
    RedrawAhead();
}

void ViewFlow::RenderZoomCurrent()
{
    // In a panorama only a pane being filled renders zoomed (its Kvo file has zoom on), at its origin.
    const bool pane = s_.PanoramaMode != 0;
    if (pane && !f_.Panorama().FillingPanes()) return RenderCurrent();
    if (!s_.PhotoDisplayed() || s_.SourceImage.IsEmpty()) return;
    if (!pane) display_.PaneOriginX = display_.PaneOriginY = 0;
    const ZoomRenderResult result = RenderZoomView(s_, display_, ActiveView().Zoom(), RenderPicture());
    // A pane's labels are the panorama's (set by the first pane), as a fitted pane's are.
    ShowRenderLabels(result.Labels);
    if (result.AllZoomButtons) f_.Henshu().EnableAllZoomButtons();
    if (result.MoveCursor) ActiveView().ResetCursor();
    ActiveView().update();
    AskForWholeSensor();  // the zoom's percent is known once it has rendered
    RedrawAhead();
}

void ViewFlow::RenderOpened(FitPicture& drawnAhead)
{
    drawnAhead_ = &drawnAhead;
    const bool drawn = drawnAhead.Drawn;
    RedrawDisplayedPhoto();
    if (drawn && !drawnAhead.Drawn) ++drawnAheadShown_;
    drawnAhead_ = nullptr;
}

void ViewFlow::RedrawAhead()
{
    // A setting or the view's size changed how photos are drawn; after an
    // open the photos around it are asked for by the open itself.
    if (drawnAhead_ || loader_->Pending() || s_.PanoramaMode != 0 || s_.SlideshowRunning) return;
    if (s_.DisplayedFolder != s_.CurrentFolder || s_.DisplayedIndex < 1) return;
    PrefetchAround(s_, s_.DisplayedIndex);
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
    const ModeLabelTexts t = ModeLabelsFor(s_.QualityMode, s_.GlobalEffect, s_.GlobalSharpness, compact);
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

void ViewFlow::ShowHistogramChart() { f_.Histogram().ShowChart(display_.HistogramImage); }

void ViewFlow::DrawHistogramNow()
{
    // In zoom mode the chart leaves out the black around a small zoomed photo.
    const bool zoom = s_.ZoomActive;
    const ZoomView& z = ActiveView().Zoom();
    if (DrawHistogram(s_, display_, ActiveView().Picture(), zoom ? z.ZoomWidth : 0, zoom ? z.ZoomHeight : 0))
        ShowHistogramChart();
}

void ViewFlow::ClearHistogramNow()
{
    if (::ClearHistogram(s_, display_)) ShowHistogramChart();
}

void ViewFlow::LeavePanorama()
{
    BusyCursor busy;
    s_.CommandsEnabled = false;
    f_.SyncMenuChecks();
    f_.Henshu().SetJoutai(QStringLiteral("【パノラマ解除中】"));
    f_.repaint();
    OpenPhoto(s_.CurrentPhoto);
    s_.CommandsEnabled = true;
}

void ViewFlow::AskForWholeSensor()
{
    if (!WholeSensor::Wanted(s_)) return;
    // The stand-in stays on view meanwhile; the developed picture takes its
    // place only if that RAW is still on view and zoomed.
    wholeSensor_->Start(WholeSensor::DisplayedPath(s_), [this](const QString& path, Dib& developed) {
        if (WholeSensor::Take(s_, path, developed)) RenderZoomCurrent();
    });
}
