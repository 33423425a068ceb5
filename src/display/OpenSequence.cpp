#include "display/OpenSequence.h"

#include "app/ViewerState.h"
#include "decode/Decoders.h"
#include "display/CameraOrientation.h"
#include "display/PhotoInfo.h"
#include "display/PhotoPrefetch.h"
#include "fileops/MissingBasePhoto.h"
#include "folders/ArchiveFolders.h"
#include "folders/PhotoList.h"
#include "kvo/KvoFile.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"

#include <QFileInfo>
#include <algorithm>

namespace {

OpenOutcome readError(ViewerState& s, int index, PhotoOpenView& view, bool withMessage)
{
    MarkReadError(s, index);
    view.ShowReadError(s.DisplayedPhoto, withMessage);
    return OpenOutcome::ReadError;
}

// A Kvo file whose photo is missing: point at the photo's new place (the
// companions move beside it), or put the Kvo file in the trash.
OpenOutcome missingBasePhoto(ViewerState& s, PhotoInfo& info, int index, const QString& kvoPath,
                             PhotoOpenView& view)
{
    const QString name = s.PhotoList[index].Name;
    if (!QFileInfo(kvoPath).isFile() || s.SlideshowRunning || s.PanoramaMode != 0)
        return readError(s, index, view, false);
    const QString baseName = QFileInfo(KvoToPhotoName(kvoPath)).fileName();
    if (AskConfirm(MissingBasePhotoLines(baseName)) == 1) {
        const QString picked = DialogService::Instance().OpenFileName(
            BasePhotoDialogTitle(name), s.CurrentFolder + '/' + baseName, QString());
        if (picked.isEmpty()) return readError(s, index, view, false);
        s.IgnoreNextFolderChange = true;
        const QString moved = RelocateKvoCompanions(kvoPath, picked);
        if (moved.isEmpty()) return readError(s, index, view, false);
        view.OpenPhotoByPath(moved);
        return OpenOutcome::Relocated;
    }
    if (AskConfirmDefaultNo(RecycleKvoLines(name)) != 1) return readError(s, index, view, false);
    s.IgnoreNextFolderChange = true;
    RecycleKvoFile(kvoPath);
    s.DisplayedPhoto.clear();
    const int keep = s.CurrentPhoto;
    BuildPhotoList(s);
    s.CurrentPhoto = std::min(keep, s.PhotoCount);
    if (s.PhotoFolderNo >= 1) s.FolderPositions[s.PhotoFolderNo] = s.CurrentPhoto;
    view.RedrawStrip();
    if (s.CurrentPhoto >= 1) OpenListedPhoto(s, info, s.CurrentPhoto, view);
    return OpenOutcome::Recycled;
}

}  // namespace

void MarkReadError(ViewerState& s, int index)
{
    if (index < 1 || index > s.PhotoCount) return;
    s.PhotoList[index].UnreadableMark = true;
    s.DisplayedPhoto = s.PhotoList[index].Name;
    s.DisplayedFolder = s.CurrentFolder;
    s.DisplayedFolderNo = s.PhotoFolderNo;
    s.DisplayedIndex = s.CurrentPhoto;
    s.ResetEdits(0);
}

OpenOutcome BeginListedOpen(ViewerState& s, PhotoInfo& displayedInfo, int index, PhotoOpenView& view,
                            OpenRequest& request)
{
    PhotoEntry& entry = s.PhotoList[index];
    entry.UnreadableMark = false;
    const QString name = entry.Name;
    QString path = s.CurrentFolder + '/' + name;
    view.ShowLoading(name);
    view.ClearHistogram();

    // A member of an archive is read from a copy, deleted on every way out.
    // A path that is neither a file nor a member stays as it is: reading it
    // fails as for any photo that has gone.
    auto file = std::make_shared<MemberFile>(ArchiveContext{s.TempFolder, s.UnzipAvailable}, path);
    if (file->Found()) path = file->Path();
    const QString kvoPath = path;

    const bool companion = IsKvoName(name);
    if (companion) {
        const QString base = ExistingBasePhoto(path);
        // The photo of a companion inside an archive cannot be pointed at anew.
        if (base.isEmpty() && file->Extracted()) return readError(s, index, view, false);
        if (base.isEmpty()) return missingBasePhoto(s, displayedInfo, index, path, view);
        path = base;
    }

    // Read for every photo alone on screen, the slides included: the export
    // takes the Exif block's place from here however the photo got on
    // screen. Panes keep none, so no other photo's block is copied.
    displayedInfo = PhotoInfo{};
    if (s.PanoramaMode == 0) {
        displayedInfo = ReadPhotoInfo(path);
        if (!s.SlideshowRunning) view.ShowInfo(displayedInfo);
        if (displayedInfo.Unreadable) return readError(s, index, view, true);
    }
    request = OpenRequest{};
    request.Index = index;
    request.Name = name;
    request.Folder = s.CurrentFolder;
    request.Path = path;
    request.KvoPath = kvoPath;
    request.Companion = companion;
    request.File = std::move(file);
    request.FollowExif = s.FollowExifOrientation;
    request.Wish.Path = path;
    request.Wish.KvoPath = companion ? kvoPath : QString();
    request.Wish.RotationKept = entry.ThumbRotationKept;
    request.Wish.KeptRotation = entry.ThumbRotation;
    request.Plan = AheadPlanOf(s);
    return OpenOutcome::Decoding;
}

namespace {

bool decodeOnOpening(const OpenRequest& request, AheadPhoto& photo, QString& error)
{
    const QString& path = request.Path;
    if (!DecodePhoto(path, PhotoExtension(QFileInfo(path).fileName()), photo.Pixels, InstalledPluginRouting(),
                     &error))
        return false;
    // Flipped here, off the window's thread.
    photo.Orientation = CameraOrientation::OfPhotoFile(path);
    photo.Mirrored = CameraOrientation::MirroredFor(photo.Orientation, request.FollowExif);
    if (photo.Mirrored) CameraOrientation::MirrorHorizontally(photo.Pixels);
    return true;
}

}  // namespace

void DecodeRequested(const OpenRequest& request, DecodedPhoto& result)
{
    AheadPhoto photo;
    std::swap(photo.Pixels, result.Pixels);
    result.Decoded = TakeDecodedAhead(request.Path, photo) || decodeOnOpening(request, photo, result.Error);
    if (result.Decoded) DrawAsOpened(request.Wish, request.Plan, photo);
    std::swap(photo.Pixels, result.Pixels);
    result.Orientation = photo.Orientation;
    result.Mirrored = photo.Mirrored;
    result.Drawn = std::move(photo.Drawn);
}

OpenOutcome FinishListedOpen(ViewerState& s, const OpenRequest& request, DecodedPhoto& result,
                             PhotoOpenView& view)
{
    const int index = request.Index;
    if (index < 1 || index > s.PhotoCount || s.PhotoList[index].Name != request.Name ||
        s.CurrentFolder != request.Folder)
        return OpenOutcome::Dropped;
    // The picture on view goes back with the result, to be freed off this thread.
    std::swap(s.SourceImage, result.Pixels);
    s.SourceIsWholeSensor = false;  // a RAW opens by its stand-in
    if (!result.Decoded) {
        s.SourceImage.Clear();
        qInfo("%s: %s", qPrintable(request.Path), qPrintable(result.Error));
        return readError(s, index, view, true);
    }

    const PhotoEntry& entry = s.PhotoList[index];
    s.DisplayedPhoto = request.Name;
    s.DisplayedFolder = s.CurrentFolder;
    s.DisplayedFolderNo = s.PhotoFolderNo;
    s.DisplayedIndex = s.CurrentPhoto;
    // A rotation of the photo's own wins over the camera's orientation.
    CameraOrientation::TakeDecodedOrientation(s, result.Orientation, result.Mirrored);
    s.ResetEdits(entry.ThumbRotationKept ? entry.ThumbRotation : CameraOrientation::CameraRotation(s));
    s.PhotoEdited = false;
    s.ZoomActive = false;
    const bool swap = s.PhotoRotation == 1 || s.PhotoRotation == 255;
    s.ImageWidth = swap ? s.SourceImage.Height() : s.SourceImage.Width();
    s.ImageHeight = swap ? s.SourceImage.Width() : s.SourceImage.Height();
    if (request.Companion) {
        KvoState stored;
        ReadKvoFile(request.KvoPath, stored);
        if (stored.Rotation == 0) stored.Rotation = CameraOrientation::CameraRotation(s);
        ApplyKvoState(s, stored, s.SourceImage.Width(), s.SourceImage.Height());
    }
    view.RenderOpened(result.Drawn);
    PrefetchAround(s, index);
    return OpenOutcome::Shown;
}

OpenOutcome OpenListedPhoto(ViewerState& s, PhotoInfo& displayedInfo, int index, PhotoOpenView& view)
{
    OpenRequest request;
    const OpenOutcome begun = BeginListedOpen(s, displayedInfo, index, view, request);
    if (begun != OpenOutcome::Decoding) return begun;
    // Decoded into the buffer of the picture it replaces: a photo of the same
    // size (the next one of the same camera) needs no new memory.
    DecodedPhoto result;
    std::swap(result.Pixels, s.SourceImage);
    DecodeRequested(request, result);
    return FinishListedOpen(s, request, result, view);
}
