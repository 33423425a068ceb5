// Writes the sample photo folder that `make run` opens, or one large test
// photo for the benchmarks.
//
//   make_samples <folder>                      the sample set
//   make_samples --photo <path> <width> <height>  one camera-like JPEG
#include "decode/JpegCodec.h"
#include "kvo/KvoFile.h"
#include "platform/TextFile.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Generates synthetic camera-style JPEGs for the sample folder or for a single benchmark photo.
// main picks the mode from the argument count, and both modes end in WritePhoto. WritePhoto paints
// a Landscape over the SyntheticPhoto noise and encodes it with the EXIF block built here.
// MakeSampleSet writes twelve photos at the top level and five in a subfolder, handing each the
// next seed and minute, then adds one .kvo companion built from a KvoState.
QByteArray CameraExif(int day, int minute, uint16_t orientation)
{
    using T = ExifBuilder;
    ExifBuilder exif;
    // Day and minute are zero-padded to two digits, so day 3 and minute 7 give the fields "03" and
    // "07". The same string fills both DateTime and DateTimeOriginal.
    const QByteArray date = QString("2026:05:%1 10:%2:00").arg(day, 2, 10, QChar('0')).arg(minute, 2, 10, QChar('0')).toLatin1();
    exif.Ascii(T::Ifd::Main, T::Make, "KAMERA Co.")
        .Ascii(T::Ifd::Main, T::Model, "KAMERA KC-100")
        .Short(T::Ifd::Main, T::Orientation, orientation)
        .Ascii(T::Ifd::Main, T::DateTime, date)
        .Rational(T::Ifd::Exif, T::ExposureTime, 1, 250)
        .Rational(T::Ifd::Exif, T::FNumber, 56, 10)
        .Short(T::Ifd::Exif, T::IsoSpeed, 200)
        .Ascii(T::Ifd::Exif, T::DateTimeOriginal, date)
        .Short(T::Ifd::Exif, T::Flash, minute % 3 == 0 ? 1 : 0)
        .Rational(T::Ifd::Exif, T::FocalLength, 58, 10);
    return exif.App1Payload();
}

// A landscape: sky, sun, two ranges of hills and a field, over the
// fixtures' fine photographic noise. The seed moves the sun and the hills.
Dib Landscape(int width, int height, uint32_t seed)
{
    Dib photo = SyntheticPhoto(width, height, seed);
    const double phase = seed * 1.7;
    // The sun moves across the frame with the seed, between 0.2 and 0.794 of the width. Seed 2
    // gives (74 % 100) / 100, so the sun sits at 0.644 of the width.
    const double sunX = width * (0.2 + 0.6 * ((seed * 37) % 100) / 100.0), sunY = height * 0.25;
    const double sunR = std::min(width, height) * 0.06;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = photo.Row(y);
        const double v = double(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            // These are the two horizon curves for this column: far stays within 0.45±0.12 and
            // near within 0.62±0.09. Where near is not above far, the hills band is skipped and
            // the field starts at the sky line.
            const double far = 0.45 + 0.08 * std::sin(u * 7 + phase) + 0.04 * std::sin(u * 19 + phase * 2);
            const double near = 0.62 + 0.06 * std::sin(u * 4 - phase) + 0.03 * std::sin(u * 13 + phase);
            double r, g, b;
            if (v < far) {  // sky, lighter towards the horizon, with the sun
                r = 70 + 120 * v; g = 120 + 100 * v; b = 200 + 40 * v;
                const double d = std::hypot(x - sunX, y - sunY);
                if (d < sunR) { r = 255; g = 240; b = 200; }
                else if (d < sunR * 3) { const double k = 1 - (d - sunR) / (sunR * 2); r += 80 * k; g += 60 * k; }
            } else if (v < near) {  // distant hills
                r = 60 + 30 * (v - far) * 4; g = 90 + 40 * u; b = 110;
            } else {  // field
                r = 90 + 80 * (v - near); g = 130 + 50 * std::sin(u * 30 + v * 10) * 0.3; b = 50;
            }
            uint8_t* p = row + 3 * x;
            // The fixture's green byte is recentred on zero and added at 15% to all three
            // channels, so the painted scene keeps its grain.
            const int noise = int(p[1]) - 128;  // keep the fixture's texture
            // Bytes are written in blue, green, red order.
            p[0] = uint8_t(std::clamp(b + noise * 0.15, 0.0, 255.0));
            p[1] = uint8_t(std::clamp(g + noise * 0.15, 0.0, 255.0));
            p[2] = uint8_t(std::clamp(r + noise * 0.15, 0.0, 255.0));
        }
    }
    return photo;
}

bool WritePhoto(const QString& path, int width, int height, uint32_t seed, int day, int minute,
                uint16_t orientation = 1)
{
    const bool ok = JpegCodec::EncodeToFile(path, Landscape(width, height, seed), 90,
                                            CameraExif(day, minute, orientation));
    if (!ok) std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return ok;
}

int MakeSampleSet(const QString& folder)
{
    struct Sample {
        const char* name;
        int width, height;
    };
    const Sample top[] = {
        {"IMG_0001.JPG", 3000, 2000}, {"IMG_0002.JPG", 2000, 3000}, {"IMG_0003.JPG", 1600, 1200},
        {"IMG_0004.JPG", 4000, 3000}, {"IMG_0005.JPG", 1200, 1600}, {"IMG_0006.JPG", 2400, 1600},
        {"IMG_0007.JPG", 640, 480},   {"IMG_0008.JPG", 3600, 1200}, {"IMG_0009.JPG", 1600, 1600},
        {"IMG_0010.JPG", 2048, 1536}, {"IMG_0011.JPG", 800, 600},   {"IMG_0012.JPG", 3000, 2000},
    };
    const Sample trip[] = {
        {"DSC00101.jpg", 2400, 1600}, {"DSC00102.jpg", 1600, 2400}, {"DSC00103.jpg", 2400, 1600},
        {"DSC00104.jpg", 1920, 1080}, {"DSC00105.jpg", 2400, 1600},
    };
    // mkpath creates the folder and its subfolder in one call, and it must run before any file is
    // written into the subfolder.
    QDir().mkpath(folder + "/旅行");
    uint32_t seed = 1;
    int minute = 0;
    // Seeds run 1 to 17 and minutes 0 to 16, so every photo differs in scene and timestamp. The
    // first failed write stops with exit code 1 and leaves the files already written in place.
    for (const Sample& s : top)
        if (!WritePhoto(folder + '/' + s.name, s.width, s.height, seed++, 3, minute++)) return 1;
    for (const Sample& s : trip)
        if (!WritePhoto(folder + "/旅行/" + s.name, s.width, s.height, seed++, 5, minute++)) return 1;

    // One companion file: the first photo shown a little brighter, in sepia, with a comment.
    KvoState edits;
    edits.Comment = QStringLiteral("夕方の散歩道");
    edits.Brightness = 24;
    edits.Contrast = 280;
    edits.Effect = 2;
    // The companion file is named after IMG_0001.JPG, with its dot turned into an underscore and
    // .kvo appended.
    if (!TextFile::WriteLines(folder + "/IMG_0001_JPG.kvo", KvoLines(edits))) return 1;
    std::printf("sample photos written to %s\n", qPrintable(folder));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && QString(argv[1]) == "--photo")
        return WritePhoto(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), 7, 1, 0) ? 0 : 1;
    if (argc == 2) return MakeSampleSet(QString::fromLocal8Bit(argv[1]));
    std::fprintf(stderr, "usage: make_samples <folder> | make_samples --photo <path> <width> <height>\n");
    // Exit code 2 marks bad usage, which keeps it apart from the write failures that return 1.
    return 2;
}
