#pragma once
// Decoding a photo for its thumbnail. JPEG files are decoded by libjpeg at
// the smallest scale (1/4, 1/2 or full) that still gives the wanted size,
// with the fast DCT and plain upsampling; BMP and TIFF through the built-in
// readers; everything else, or what those find no picture in, through the
// image plug-ins.

#include "decode/Decoders.h"
#include "platform/Dib.h"

#include <QString>

// The libjpeg scale denominator for a photo whose 1/4-scale size is
// quarterWidth x quarterHeight: 1 when that is below the wanted size, 2 when
// it is below twice the wanted size, else 4.
int ThumbJpegScale(int quarterWidth, int quarterHeight, int wantedWidth, int wantedHeight);

enum class ThumbJpegResult {
    Decoded,
    NotJpeg,  // the file does not start with FF D8: this decoder produces nothing
    Failed,   // libjpeg gave up (damaged or truncated file, unreadable file)
};

// Decodes the JPEG at path into out at the scale ThumbJpegScale chooses for
// the wanted size; scaleDenom tells which. out is reused when its size fits.
ThumbJpegResult DecodeJpegForThumbnail(const QString& path, int wantedWidth, int wantedHeight,
                                       Dib& out, int& scaleDenom, QString* error = nullptr);

// How decoding a photo for its thumbnail ended.
struct ThumbDecode {
    bool Decoded = false;
    int ScaleDenom = 1;         // JPEG only: the photo came out this many times smaller
    bool Unreadable = false;    // the entry gets its unreadable mark
    bool DecoderTrouble = false;// a decoder found no picture or failed (the strip shows it)
    QString Error;              // why the last decoder failed, for the log
};

// Decodes by the lower-cased extension (as PhotoExtension gives it), routed
// as RoutedToPlugins says for DecoderUse::Thumbnail. A decoder that finds
// no picture (JPEG without FF D8, TIFF without strips) marks the photo and
// lets the plug-ins try; a decoder error ends the attempt; a compressed TIFF
// is refused without trying further.
ThumbDecode DecodeForThumbnail(const QString& path, const QString& extension, int wantedWidth,
                               int wantedHeight, const PluginRouting& routing, Dib& out);
