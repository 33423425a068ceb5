/*
 * Decodes a photo into a Dib for thumbnail making. DecodeForThumbnail uses the built-in decoder of
 * the extension's family unless routing sends it to plug-ins; when the built-in decoder does not
 * settle the outcome, DecodePhoto is tried with plug-ins only. JPEG goes through
 * DecodeJpegForThumbnail, which decodes at a reduced scale chosen by ThumbJpegScale and hands CMYK
 * and YCCK files to JpegCodec::Decode. ThumbDecode gathers the Decoded, Unreadable,
 * DecoderTrouble, Error and ScaleDenom results along the way.
 */
#include "thumbnails/ThumbnailDecode.h"

#include "decode/ColourManagement.h"
#include "decode/JpegCodec.h"
#include "decode/JpegErrorManager.h"
#include "decode/TiffReader.h"
#include "platform/NativeNames.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

enum class Body { Decoded, Cmyk };

// Runs inside JpegErrorManager::Run: no objects with destructors here.
Body decodeBody(j_decompress_ptr cinfo, int wantedWidth, int wantedHeight, Dib& out,
                int& scaleDenom)
{
    auto* common = reinterpret_cast<j_common_ptr>(cinfo);
    jpeg_read_header(cinfo, TRUE);
    cinfo->scale_num = 1;
    // The header is sized at a fixed 1/4 only to learn the quarter size that ThumbJpegScale
    // compares with the wanted size; the real scale is set below.
    cinfo->scale_denom = 4;
    jpeg_calc_output_dimensions(cinfo);
    scaleDenom = ThumbJpegScale(int(cinfo->output_width), int(cinfo->output_height), wantedWidth,
                                wantedHeight);
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        return Body::Cmyk;  // rare: the codec's own conversion handles these
    // The chosen denominator applies to the full image, and rows are decoded straight into the
    // Dib's rows in BGR order, using the fast DCT and plain upsampling.
    cinfo->scale_denom = unsigned(scaleDenom);
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
    cinfo->out_color_space = JCS_EXT_BGR;
    jpeg_calc_output_dimensions(cinfo);
    const int width = int(cinfo->output_width), height = int(cinfo->output_height);
    // Every row is overwritten, so a bitmap of the right size is kept as it is.
    if ((out.Width() != width || out.Height() != height) && !out.SetSize(width, height))
        JpegErrorManager::Fail(common, "Image too large");
    jpeg_start_decompress(cinfo);
    constexpr int Batch = 16;
    JSAMPROW rows[Batch];
    while (cinfo->output_scanline < cinfo->output_height) {
        const int first = int(cinfo->output_scanline);
        // Up to 16 rows per call; the last batch is cut to the rows left, so a height of 150 ends
        // with 6.
        const int count = std::min<int>(Batch, height - first);
        for (int i = 0; i < count; ++i) rows[i] = out.Row(first + i);
        jpeg_read_scanlines(cinfo, rows, JDIMENSION(count));
    }
    jpeg_finish_decompress(cinfo);
    return Body::Decoded;
}

bool startsLikeJpeg(std::FILE* file)
{
    unsigned char head[12] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    // The file is rewound so the decoder reads from its first byte; 0xFF 0xD8 is the JPEG
    // start-of-image marker.
    std::rewind(file);
    return got >= 2 && head[0] == 0xFF && head[1] == 0xD8;
}

void failed(ThumbDecode& result, const QString& error)
{
    result.Decoded = false;
    result.Unreadable = true;
    result.DecoderTrouble = true;
    result.Error = error;
}

// The built-in decoder of the family; true when it settled the outcome
// (decoded, failed or refused), false to let the plug-ins try.
bool decodeBuiltIn(DecoderFamily family, const QString& path, int wantedWidth, int wantedHeight,
                   Dib& out, ThumbDecode& result)
{
    switch (family) {
    case DecoderFamily::Jpeg: {
        QString error;
        switch (DecodeJpegForThumbnail(path, wantedWidth, wantedHeight, out, result.ScaleDenom,
                                       &error)) {
        case ThumbJpegResult::Decoded: result.Decoded = true; return true;
        case ThumbJpegResult::Failed: failed(result, error); return true;
        // NotJpeg and NoStrips mark the result as failed yet return false, so plug-ins still try;
        // a plug-in success sets Decoded without clearing those marks.
        case ThumbJpegResult::NotJpeg:
            failed(result, QStringLiteral("Not a JPEG file"));
            return false;
        }
        return false;
    }
    case DecoderFamily::Bmp:
        if (out.LoadBmp(path)) result.Decoded = true;
        else failed(result, QStringLiteral("Not a readable BMP file"));
        return true;
    case DecoderFamily::Tiff:
        switch (TiffReader::Read(path, out)) {
        case TiffReader::Result::Decoded: result.Decoded = true; return true;
        // A compressed TIFF settles as unreadable without marking decoder trouble.
        case TiffReader::Result::Compressed: result.Unreadable = true; return true;
        case TiffReader::Result::NoStrips:
            failed(result, QStringLiteral("TIFF file without strip offsets"));
            return false;
        case TiffReader::Result::Damaged:
            failed(result, QStringLiteral("Damaged TIFF file"));
            return true;
        }
        return false;
    case DecoderFamily::Other: return false;
    }
    return false;
}

}  // namespace

int ThumbJpegScale(int quarterWidth, int quarterHeight, int wantedWidth, int wantedHeight)
{
    // Example, wanting 80x60: a 200x160 JPEG has quarter 50x40, too small, so 1; 400x300 has
    // quarter 100x75, under twice, so 2; 4000x3000 gives 4.
    if (quarterWidth < wantedWidth || quarterHeight < wantedHeight) return 1;
    if (quarterWidth < 2 * wantedWidth || quarterHeight < 2 * wantedHeight) return 2;
    return 4;
}

ThumbJpegResult DecodeJpegForThumbnail(const QString& path, int wantedWidth, int wantedHeight,
                                       Dib& out, int& scaleDenom, QString* error)
{
    scaleDenom = 1;
    FileCloser file{std::fopen(NativeName(path).constData(), "rb")};
    if (!file.file) {
        if (error) *error = QStringLiteral("Cannot open file");
        return ThumbJpegResult::Failed;
    }
    // A file that does not start with the marker returns before any decoder state exists, leaving
    // out untouched.
    if (!startsLikeJpeg(file.file)) return ThumbJpegResult::NotJpeg;
    Body body = Body::Decoded;
    bool ok = false;
    {
        // The braces end the decompressor's life before the CMYK path opens the file again through
        // JpegCodec.
        JpegDecompressor d;
        try {
            ok = d.errors.Run([&] {
                jpeg_stdio_src(&d.cinfo, file.file);
                body = decodeBody(&d.cinfo, wantedWidth, wantedHeight, out, scaleDenom);
            });
            ok = ok && !d.errors.NothingBeforeEnd();
        } catch (const std::bad_alloc&) {
            if (error) *error = QStringLiteral("Out of memory");
            out.Clear();
            return ThumbJpegResult::Failed;
        }
        if (!ok && error) *error = d.errors.Message();
    }
    // For CMYK and YCCK only the header was read; JpegCodec decodes the whole file at the same
    // denominator.
    if (ok && body == Body::Cmyk) ok = JpegCodec::Decode(path, out, scaleDenom, true, error);
    if (!ok) {
        out.Clear();
        return ThumbJpegResult::Failed;
    }
    return ThumbJpegResult::Decoded;
}

ThumbDecode DecodeForThumbnail(const QString& path, const QString& extension, int wantedWidth,
                               int wantedHeight, const PluginRouting& routing, Dib& out)
{
    ThumbDecode result;
    const DecoderFamily family = FamilyOfExtension(extension);
    // Routing to plug-ins skips the built-in decoder altogether; a settled built-in result returns
    // here, converted for display.
    if (!RoutedToPlugins(family, routing, DecoderUse::Thumbnail) &&
        decodeBuiltIn(family, path, wantedWidth, wantedHeight, out, result)) {
        ColourManagement::ToDisplay(path, out);  // as the view shows it
        return result;
    }
    QString error;
    const PluginRouting pluginsOnly{true, true, true};
    if (DecodePhoto(path, extension, out, pluginsOnly, &error)) {  // colours converted there
        result.Decoded = true;  // an earlier mark stays
        result.ScaleDenom = 1;
        return result;
    }
    // A plug-in failure replaces any earlier error text with the plug-in's.
    failed(result, error);
    return result;
}
