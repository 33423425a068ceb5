#include "display/WholeSensor.h"

#include "app/ViewerState.h"
#include "decode/DecodeDetail.h"
#include "decode/DecodeStop.h"
#include "decode/Decoders.h"
#include "decode/RawExif.h"
#include "display/CameraOrientation.h"
#include "display/ZoomSteps.h"
#include "folders/ExtensionList.h"

#include <QMetaObject>

#include <utility>

namespace WholeSensor {

QString DisplayedPath(const ViewerState& s) { return s.DisplayedFolder + u'/' + s.DisplayedPhoto; }

bool Wanted(const ViewerState& s)
{
    // Besides zoom at 100 % or more outside panorama, the source must not already be the whole
    // sensor, and the photo's extension must be a camera RAW one.
    return s.PhotoDisplayed() && s.PanoramaMode == 0 && s.ZoomActive && s.ZoomPercent >= 100 &&
           !s.SourceIsWholeSensor && !s.SourceImage.IsEmpty() &&
           RawExif::IsCameraRaw(ExtensionList::PhotoExtension(s.DisplayedPhoto));
}

bool Take(ViewerState& s, const QString& path, Dib& developed)
{
    if (!Wanted(s) || path != DisplayedPath(s) || developed.IsEmpty()) return false;
    const bool turned = s.PhotoRotation == 1 || s.PhotoRotation == 255;
    const int imageWidth = turned ? developed.Height() : developed.Width();
    const int imageHeight = turned ? developed.Width() : developed.Height();
    // Too many pixels at this percent: the stand-in stays.
    if (ExceedsPixelLimit(imageWidth, imageHeight, s.ZoomPercent, s.ZoomPixelLimit)) return false;
    if (s.SourceMirrored) CameraOrientation::MirrorHorizontally(developed);
    // The focus stays on the same spot of the photo, now counted in more pixels.
    s.ZoomFocusX = int(qint64(s.ZoomFocusX) * imageWidth / std::max(1, s.ImageWidth));
    s.ZoomFocusY = int(qint64(s.ZoomFocusY) * imageHeight / std::max(1, s.ImageHeight));
    s.ImageWidth = imageWidth;
    s.ImageHeight = imageHeight;
    std::swap(s.SourceImage, developed);
    s.SourceIsWholeSensor = true;
    return true;
}

}  // namespace WholeSensor

struct WholeSensorLoader::Job {
    QString path;
    Arrived arrived;
    std::atomic<bool> stop{false};
    Dib developed;
};

// A single thread runs develops one after another.
WholeSensorLoader::WholeSensorLoader(QObject* parent) : QObject(parent) { worker_.setMaxThreadCount(1); }

WholeSensorLoader::~WholeSensorLoader()
{
    Cancel();
    // Waiting keeps the worker's task, which captures this, from outliving the loader.
    worker_.waitForDone();
}

void WholeSensorLoader::Start(const QString& path, Arrived arrived)
{
    if ((current_ && current_->path == path) || lastDeveloped_ == path) return;
    Cancel();
    auto job = std::make_shared<Job>();
    job->path = path;
    job->arrived = std::move(arrived);
    current_ = job;
    worker_.start([this, job] {
        {
            const DecodeStop::Scope stop(job->stop);
            const DecodeDetail::Scope whole(DecodeDetail::Level::WholeSensor);
            if (!DecodePhoto(job->path, ExtensionList::PhotoExtension(job->path.section(u'/', -1)), job->developed,
                             InstalledPluginRouting()))
                job->developed.Clear();
        }
        QMetaObject::invokeMethod(this, [this, job] {
            // Results of jobs that were replaced or cancelled are dropped on arrival.
            if (current_ != job || job->stop) return;
            current_.reset();
            // Recorded before the callback runs, so a Start for the same path from inside it is
            // skipped.
            lastDeveloped_ = job->path;
            job->arrived(job->path, job->developed);
        }, Qt::QueuedConnection);
    });
}

void WholeSensorLoader::Cancel()
{
    // Forgetting the last path lets the next Start develop it again.
    lastDeveloped_.clear();
    if (!current_) return;
    // The worker's shared_ptr keeps the job alive after current_ lets go.
    current_->stop = true;
    current_.reset();
}
