#pragma once
// A camera RAW is shown by a stand-in: the camera's own preview, or its
// sensor developed at half size, in a fraction of a demosaic's time. A zoom
// to 100 % and beyond wants every photosite: the whole sensor is developed
// on a worker (seconds) and put in place of the stand-in when it comes, the
// zoom keeping its percent and the spot of the photo it looks at.

#include "platform/Dib.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

struct ViewerState;

namespace WholeSensor {

// Whether the photo on view is a stand-in the zoom wants replaced.
bool Wanted(const ViewerState& s);

// The path of the photo on view.
QString DisplayedPath(const ViewerState& s);

// Puts the picture developed for the photo at path in place of its stand-in
// when that photo is still on view and still wants it (the stand-in comes
// back in developed, to be freed); false, with nothing changed, otherwise.
bool Take(ViewerState& s, const QString& path, Dib& developed);

}  // namespace WholeSensor

// Develops one RAW's whole sensor at a time on a worker thread; the result
// comes back on the loader's thread, through the function given.
class WholeSensorLoader : public QObject {
public:
    using Arrived = std::function<void(const QString& path, Dib& developed)>;

    explicit WholeSensorLoader(QObject* parent = nullptr);
    ~WholeSensorLoader() override;  // gives up a develop in flight and waits for it

    // Starts developing path, unless that path is in flight or was the last
    // one developed (a RAW that fails or is refused is not tried at every
    // render of the zoom); a develop of another photo is given up.
    void Start(const QString& path, Arrived arrived);
    // Gives up the develop in flight and forgets the last one (an open).
    void Cancel();
    bool Pending() const { return current_ != nullptr; }

private:
    struct Job;
    std::shared_ptr<Job> current_;
    QString lastDeveloped_;
    QThreadPool worker_;
};
