#pragma once
// The photo on view: opening a listed photo through the open sequence,
// rendering it fitted or zoomed into the view, the pane or the slide, and
// the labels, chart and mode marks that follow a render.

#include "display/OpenSequence.h"
#include "layout/WindowLayout.h"

#include <QObject>
#include <functional>
#include <memory>

class BusyCursor;
class Dib;
class PhotoLoader;
class WholeSensorLoader;
struct DisplayState;
class TMainForm;
class TPhotoView;
struct RenderResult;
struct ViewerState;

class ViewFlow : public QObject, public PhotoOpenView {
    Q_OBJECT
public:
    explicit ViewFlow(TMainForm& form);
    ~ViewFlow() override;

    // Opens entry `index` of the photo list, after the unsaved-edits prompt.
    // The decode runs on a worker: the photo arrives later, unless the open
    // is one of the panorama's panes. A newer open replaces one still
    // decoding. A slideshow's slide arrives in its buffer while the run waits.
    void OpenPhoto(int index);
    // A slide of the running slideshow is decoding.
    bool SlidePending() const;
    // Gives up the slide still decoding: the name of its entry, empty when none was.
    QString GiveUpSlide();
    // A pane's photo decodes as an open does (a newer open replaces it);
    // arrived runs on the window's thread.
    void DecodePane(OpenRequest request, std::function<void(const OpenRequest&, DecodedPhoto&)> arrived);
    // A photo being decoded arrives now (waited for), and every pane being
    // opened; nothing when none is.
    void SettleOpen();
    bool OpenPending() const;
    // The name of the photo being decoded (empty when none is).
    QString PendingPhoto() const;
    void OpenPhotoByPath(const QString& path) override;
    // The photo on view drawn again, fitted or zoomed as it is shown.
    void RedrawDisplayedPhoto();
    void RenderCurrent();
    void RenderZoomCurrent();
    // How many photos opened were shown from the picture drawn ahead for them.
    int DrawnAheadShown() const { return drawnAheadShown_; }
    // The view the pipeline shows in: the full-screen image while it is open.
    TPhotoView& ActiveView() const;
    // Where a render draws: the slide buffer during a run, else the active view.
    Dib& RenderPicture() const;

    void RefreshModeLabels();
    void ResetLabelsForClass(WindowLayout::LayoutClass layoutClass);
    void ShowHistogramChart();
    void DrawHistogramNow();
    void ClearHistogramNow();
    // Panes end: the photo of the strip is opened alone again.
    void LeavePanorama();

private:
    void ShowRenderLabels(const RenderResult& labels);
    // PhotoOpenView
    void ShowLoading(const QString& name) override;
    void ClearHistogram() override { ClearHistogramNow(); }
    void ShowInfo(const PhotoInfo& info) override;
    void ShowReadError(const QString& name, bool withMessage) override;
    void Render() override { RedrawDisplayedPhoto(); }
    void RenderOpened(FitPicture& drawnAhead) override;
    // The photos ahead drawn as the view now draws.
    void RedrawAhead();
    void RedrawStrip() override;
    void Arrive(const OpenRequest& request, DecodedPhoto& result);
    // A RAW zoomed to 100 % or more has its whole sensor developed.
    void AskForWholeSensor();

    TMainForm& f_;
    ViewerState& s_;
    DisplayState& display_;
    PhotoLoader* loader_;
    WholeSensorLoader* wholeSensor_;  // a zoomed RAW's whole sensor
    std::unique_ptr<BusyCursor> busy_;  // while a photo is decoding
    bool slide_ = false;                // the photo decoding is a slideshow's slide
    bool pane_ = false;                 // the photo decoding is a panorama pane's
    FitPicture* drawnAhead_ = nullptr;  // during the render of a photo just opened
    int drawnAheadShown_ = 0;
};
