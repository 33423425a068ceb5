#pragma once
// Picture files of the plug-in formats, written by each format's own
// encoder: a 64 x 48 picture of four coloured quadrants, so that a swapped
// channel, a flipped row order or a lost quadrant shows at once.

#include "platform/Dib.h"

#include <QByteArray>
#include <QString>
#include <array>

struct Rgb {
    int r, g, b;
};

// Top-left, top-right, bottom-left, bottom-right.
constexpr std::array<Rgb, 4> QuadrantColours{{{220, 30, 30}, {30, 200, 60}, {40, 60, 210}, {240, 240, 240}}};
constexpr int FixtureWidth = 64, FixtureHeight = 48;

// The colour of the quadrant (x, y) falls in.
Rgb QuadrantColourAt(int x, int y, int width = FixtureWidth, int height = FixtureHeight);

// Empty when each quadrant's centre holds its colour within tolerance, else
// what differs.
QString QuadrantMismatch(const Dib& dib, const std::array<Rgb, 4>& expected, int tolerance);

enum class PngKind { Rgb, AlphaHalfClear, Grey16, Palette };
bool WritePng(const QString& path, PngKind kind);

// Two frames; the first is the quadrants (with index 4 transparent in the
// top-left 4 x 4 corner when transparent is set), the second all black.
bool WriteGif(const QString& path, bool interlaced, bool transparent);

bool WriteWebp(const QString& path, bool lossless, bool alpha);

enum class HeifCodec { Hevc, Av1 };
// orientation: the EXIF orientation value libheif turns into rotation boxes;
// icc: a colour profile written as the picture's own (none when empty).
bool WriteHeif(const QString& path, HeifCodec codec, int orientation = 1, const QByteArray& icc = {});

// JPEG XL of the quadrants; an animation adds a black second frame.
struct JxlKind {
    int orientation = 1;  // how the stored pixels are to be turned (stored as they are)
    bool animated = false;
    bool lossy = false;   // stored as XYB; else lossless, the samples as given
    QByteArray icc{};     // the profile the samples are in; sRGB when empty
    bool p3 = false;      // without icc: Display P3 named by the colour encoding
    bool container = false;  // the codestream inside the boxed file format
};
bool WriteJxl(const QString& path, const JxlKind& kind = {});

struct TiffKind {
    const char* name;
    int compression;  // a TIFFTAG_COMPRESSION value
    bool tiled = false;
    bool sixteenBit = false;
    bool grey = false;
    bool palette = false;
    bool big = false;
};
bool WriteTiff(const QString& path, const TiffKind& kind);
// The grey levels a grey TIFF holds per quadrant.
constexpr std::array<Rgb, 4> GreyQuadrants{{{50, 50, 50}, {100, 100, 100}, {150, 150, 150}, {200, 200, 200}}};
