#pragma once
// Making a photo's 80x60 thumbnail (decode, fit or zoom, adjust, sharpen,
// store in the cache) and fetching the thumbnail of a photo-list entry, from
// the cache when it holds a good one.
//
// Decisions where the cache cannot be trusted:
// - A photo that cannot be decoded gets a black thumbnail and its
//   UnreadableMark; nothing is written to the cache, so it is tried again
//   after the next list build.
// - A cache folder or file that cannot be written still gives the thumbnail
//   made in memory; the cache is simply not filled.
// - A cache file that is not a readable BMP of 80x60 is made again (and
//   replaced).

#include "decode/Decoders.h"
#include "platform/Dib.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct ViewerState;

// What thumbnail making asks of its neighbours; each may be left empty.
struct ThumbnailServices {
    // A photo inside a ZIP archive shown as a folder: extracts it and gives
    // the extracted file and the extraction folder to delete afterwards.
    std::function<bool(const QString& path, QString& extractedPath, QString& extractionFolder)>
        ExtractArchiveMember;
    // Deletes an extraction folder (default: removed with its contents).
    std::function<void(const QString& extractionFolder)> DeleteTempTree;
    // Built-in formats the plug-ins claim (the JPEG decoder stays ours).
    PluginRouting Routing;
};
ThumbnailServices& ThumbnailHooks();

// One thumbnail to make, from a photo file (the main list and favorites both
// come here).
struct ThumbnailRequest {
    QString PhotoPath;              // a photo or a companion (.kvo) file
    uint8_t Rotation = 0;           // remembered rotation of a plain photo
    bool RotationKept = false;      // Rotation is the photo's own (a rotation file)
    bool FollowExif = true;         // no own rotation: start as the camera held it
    QString CachePath;              // empty: nothing is saved
    int GlobalSharpness = 12;       // what sharpness level 0 of a companion means
    int ZoomPixelLimit = 50'000'000;
    bool ShowBusyCursor = true;
    // A photo that is not a plain file may be taken from its archive. Off on
    // worker threads: the archive services belong to the UI thread.
    bool MayExtract = true;
    // Made on a worker thread: written to the cache only while this cache
    // epoch lasts (ThumbCacheWrites.h). 0: written unconditionally.
    uint64_t CacheEpoch = 0;
};

struct ThumbnailOutcome {
    bool Produced = false;          // the thumbnail holds the new picture
    bool Unreadable = false;        // mark the entry unreadable
    bool StripRedrawNeeded = false; // a decoder found no picture or failed
    bool Saved = false;             // written to the cache
    bool FromCache = false;         // LoadThumbnail: read back from the cache
    QString Error;                  // the decoder's reason, for the log
};

// Makes the thumbnail of request.PhotoPath into `thumbnail` (80x60). The
// thumbnail is changed only when Produced.
ThumbnailOutcome MakeThumbnailOf(const ThumbnailRequest& request, Dib& thumbnail);

// MakeThumbnail for entry `index` of the photo list (in CurrentFolder): sets
// its ThumbImage on success and its UnreadableMark when the photo cannot be
// read; a decoder's trouble also pauses folder watching. cachePath empty: the
// thumbnail is not saved.
ThumbnailOutcome MakeThumbnail(ViewerState& state, int index, const QString& cachePath);

// LoadThumbnail in two halves, for thumbnails made elsewhere (a worker
// thread): the first reads the rotation file and the cache, or settles an
// unreadable entry as black, and gives the request still to be made (nothing
// when the entry is settled); the second takes what MakeThumbnailOf made from
// that request into the entry. Between the two, ThumbLoaded stays false.
std::optional<ThumbnailRequest> StartLoadingThumbnail(ViewerState& state, int index,
                                                      ThumbnailOutcome* settled = nullptr);
void FinishLoadingThumbnail(ViewerState& state, int index, const ThumbnailOutcome& outcome,
                            const Dib& made);

// Makes ThumbImage[index] valid and sets ThumbLoaded: from the cache when it
// holds a good file, black for an unreadable photo, else made. Also reads the
// remembered rotation into ThumbRotation (photo folders only).
ThumbnailOutcome LoadThumbnail(ViewerState& state, int index);
