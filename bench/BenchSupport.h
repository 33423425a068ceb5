#pragma once
// What every benchmark measures against and with: a synthetic test photo,
// libjpeg's own decode of a file (the baseline of the ratios), medians and a
// stopwatch.

#include "decode/JpegCodec.h"
#include "support/PhotoFixtures.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

// libjpeg's defaults (RGB output, accurate DCT, smooth upsampling) straight
// from the file into one buffer; returns the bytes decoded, 0 on failure.
template <class Buffer>
size_t PlainLibjpegDecode(const char* path, Buffer& pixels)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
    pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return pixels.size();
}

// The photo size most benchmarks take as their first two arguments, and a
// count (rounds, seconds) after it; the defaults when they are not given.
struct PhotoArgs {
    int width, height, count;
};
inline PhotoArgs ReadPhotoArgs(int argc, char** argv, int width, int height, int count, int minCount = 1)
{
    if (argc > 2) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    if (argc > 3) count = std::max(minCount, std::atoi(argv[3]));
    return {width, height, count};
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double TimeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Writes a synthetic photo as a JPEG; says so and returns false on failure.
inline bool WriteTestPhoto(const QString& path, int width, int height, int quality = 90,
                           const QByteArray& exifApp1Payload = {})
{
    if (JpegCodec::EncodeToFile(path, SyntheticPhoto(width, height), quality, exifApp1Payload)) return true;
    std::fprintf(stderr, "could not write the test photo\n");
    return false;
}
