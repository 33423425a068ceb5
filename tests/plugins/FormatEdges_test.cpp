// Real-world files the plug-ins once refused although their libraries read
// them: HEIF with the generic main brand, animated WebP, GIFs without a
// global colour table or with a frame beside the screen, PNGs cut short and
// TIFFs of 9 to 15 bits per sample.
#include "decode/ColourManagement.h"
#include "decode/DecodeDetail.h"
#include "decode/Decoders.h"
#include "decode/EmbeddedColour.h"
#include "decode/JpegCodec.h"
#include "decode/PluginHost.h"
#include "platform/NativeNames.h"
#include "plugins/FormatFixtures.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace {

const QString BuildDir = QStringLiteral(KUVOLIA_BUILD_DIR);

class FormatEdgesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host = new PluginHost(BuildDir + QStringLiteral("/KuvoliaSpiHost"), FindPluginFiles({BuildDir}));
    }
    static void TearDownTestSuite() { delete host; }
    static PluginHost* host;
    TempFolder folder;

    Dib decoded(const QString& path)
    {
        Dib out;
        QString error;
        EXPECT_TRUE(host->Decode(path, out, &error)) << QFileInfo(path).fileName().toStdString() << ": " << error.toStdString();
        return out;
    }
};
PluginHost* FormatEdgesTest::host = nullptr;

Rgb PixelAt(const Dib& dib, int x, int y)
{
    const uint8_t* p = dib.Row(y) + x * 3;
    return {p[2], p[1], p[0]};
}

bool Same(const Rgb& a, const Rgb& b, int tolerance = 0)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Text(const Rgb& c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// The quadrants, as R,G,B,A.
std::vector<uint8_t> QuadrantRgba()
{
    std::vector<uint8_t> rgba(size_t(FixtureWidth) * FixtureHeight * 4);
    for (int y = 0; y < FixtureHeight; ++y)
        for (int x = 0; x < FixtureWidth; ++x) {
            const Rgb c = QuadrantColourAt(x, y);
            uint8_t* p = &rgba[(size_t(y) * FixtureWidth + x) * 4];
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
        }
    return rgba;
}

// Two frames: the quadrants, then all black.
bool WriteAnimatedWebp(const QString& path)
{
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) return false;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(FixtureWidth, FixtureHeight, &options);
    WebPConfig config;
    WebPPicture picture;
    bool ok = encoder && WebPConfigInit(&config) && WebPPictureInit(&picture);
    config.lossless = 1;
    picture.use_argb = 1;
    picture.width = FixtureWidth;
    picture.height = FixtureHeight;
    std::vector<uint8_t> rgba = QuadrantRgba();
    for (int frame = 0; ok && frame < 2; ++frame) {
        if (frame == 1)
            for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = i % 4 == 3 ? 255 : 0;
        ok = WebPPictureImportRGBA(&picture, rgba.data(), FixtureWidth * 4) &&
             WebPAnimEncoderAdd(encoder, &picture, frame * 100, &config);
    }
    WebPData data;
    WebPDataInit(&data);
    ok = ok && WebPAnimEncoderAdd(encoder, nullptr, 200, nullptr) && WebPAnimEncoderAssemble(encoder, &data);
    if (ok) {
        QFile file(path);
        ok = file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(data.bytes), qint64(data.size)) == qint64(data.size);
    }
    WebPDataClear(&data);
    WebPPictureFree(&picture);
    if (encoder) WebPAnimEncoderDelete(encoder);
    return ok;
}

// One frame of quadrant indexes at (left, top) on a screen of the given
// size, with its colour table on the screen, on the frame, or nowhere: that
// file is written with a 256-entry screen table which is then cut out, and
// its indexes 0, 60, 120, 180 can only be read as grey levels.
enum class GifMap { Screen, Frame, None };
bool WriteGifFrame(const QString& path, int screenWidth, int screenHeight, int left, int top, GifMap where)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif) return false;
    GifColorType colours[256] = {};
    for (int q = 0; q < 4; ++q)
        colours[q] = {GifByteType(QuadrantColours[q].r), GifByteType(QuadrantColours[q].g), GifByteType(QuadrantColours[q].b)};
    ColorMapObject* map = GifMakeMapObject(where == GifMap::None ? 256 : 4, colours);
    const bool onFrame = where == GifMap::Frame;
    bool ok = EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, onFrame ? nullptr : map) == GIF_OK &&
              EGifPutImageDesc(gif, left, top, FixtureWidth, FixtureHeight, false, onFrame ? map : nullptr) == GIF_OK;
    const int step = where == GifMap::None ? 60 : 1;
    std::vector<GifPixelType> line(FixtureWidth);
    for (int y = 0; ok && y < FixtureHeight; ++y) {
        for (int x = 0; x < FixtureWidth; ++x)
            line[size_t(x)] = GifPixelType(step * ((y >= FixtureHeight / 2) * 2 + (x >= FixtureWidth / 2)));
        ok = EGifPutLine(gif, line.data(), FixtureWidth) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok || where != GifMap::None) return ok;
    QByteArray bytes = ReadAll(path);
    bytes[10] = char(uint8_t(bytes[10]) & 0x7F);  // no global table follows
    bytes.remove(13, 3 * 256);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A minimal DNG: the sensor data of the quadrants in an RGGB mosaic (16-bit,
// uncompressed), after an uncompressed 8-bit RGB preview of the quadrants
// at full size when `preview` is set (the usual layout: the preview in the
// first directory, the sensor data in its sub-directory).
bool WriteDng(const QString& path, bool preview, int orientation)
{
    TIFFSetWarningHandler(nullptr);
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t) return false;
    const uint8_t version[4] = {1, 4, 0, 0};
    auto common = [&](int subfile) {
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, subfile);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, FixtureWidth);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, FixtureHeight);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, FixtureHeight);
    };
    bool ok = true;
    if (preview) {
        uint64_t sub[1] = {0};
        common(FILETYPE_REDUCEDIMAGE);
        TIFFSetField(t, TIFFTAG_DNGVERSION, version);
        TIFFSetField(t, TIFFTAG_MAKE, "Kuvolia");
        TIFFSetField(t, TIFFTAG_MODEL, "Test DNG");
        TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Kuvolia Test DNG");
        TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
        TIFFSetField(t, TIFFTAG_SUBIFD, 1, sub);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        std::vector<uint8_t> row(size_t(FixtureWidth) * 3);
        for (int y = 0; ok && y < FixtureHeight; ++y) {
            for (int x = 0; x < FixtureWidth; ++x) {
                const Rgb c = QuadrantColourAt(x, y);
                row[size_t(x) * 3] = uint8_t(c.r), row[size_t(x) * 3 + 1] = uint8_t(c.g), row[size_t(x) * 3 + 2] = uint8_t(c.b);
            }
            ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) >= 0;
        }
        ok = ok && TIFFWriteDirectory(t);
    }
    common(0);
    if (!preview) {
        TIFFSetField(t, TIFFTAG_DNGVERSION, version);
        TIFFSetField(t, TIFFTAG_MAKE, "Kuvolia");
        TIFFSetField(t, TIFFTAG_MODEL, "Test DNG");
        TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Kuvolia Test DNG");
        TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
    }
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, 32803);  // colour filter array
    const uint16_t dim[2] = {2, 2};
    const uint8_t pattern[4] = {0, 1, 1, 2};  // R G / G B
    TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, dim);
    TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, pattern);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, neutral[3] = {1, 1, 1};
    TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, identity);
    TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    const uint32_t white[1] = {65535};
    TIFFSetField(t, TIFFTAG_WHITELEVEL, 1, white);
    std::vector<uint16_t> row(FixtureWidth);
    for (int y = 0; ok && y < FixtureHeight; ++y) {
        for (int x = 0; x < FixtureWidth; ++x) {
            const Rgb c = QuadrantColourAt(x, y);
            const int channel = pattern[(y % 2) * 2 + x % 2];
            row[size_t(x)] = uint16_t((channel == 0 ? c.r : channel == 1 ? c.g : c.b) * 257);
        }
        ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) >= 0;
    }
    ok = ok && TIFFWriteDirectory(t);
    TIFFClose(t);
    return ok;
}

// The quadrants in samples of `bits` bits (8 or 9 to 15), packed first bit
// first; grey files hold the grey quadrants.
struct DeepTiff {
    const char* name;
    int bits;
    bool grey, tiled;
    int orientation;
};
bool WriteDeepTiff(const QString& path, const DeepTiff& k)
{
    TIFFSetWarningHandler(nullptr);
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t) return false;
    const int samples = k.grey ? 1 : 3;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, FixtureWidth);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, FixtureHeight);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, k.bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, k.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ORIENTATION, k.orientation);
    const int max = (1 << k.bits) - 1;
    // A row of the given width starting at column x0, packed.
    auto packedRow = [&](int y, int x0, int width) {
        std::vector<uint8_t> bytes((size_t(width) * samples * k.bits + 7) / 8);
        size_t bit = 0;
        for (int x = x0; x < x0 + width; ++x)
            for (int s = 0; s < samples; ++s) {
                const bool inside = x < FixtureWidth && y < FixtureHeight;
                const Rgb c = inside ? (k.grey ? GreyQuadrants[(y >= FixtureHeight / 2) * 2 + (x >= FixtureWidth / 2)] : QuadrantColourAt(x, y)) : Rgb{0, 0, 0};
                const int v = ((s == 0 ? c.r : s == 1 ? c.g : c.b) * max + 127) / 255;
                for (int b = k.bits - 1; b >= 0; --b, ++bit)
                    if (v >> b & 1) bytes[bit / 8] |= uint8_t(0x80 >> (bit % 8));
            }
        return bytes;
    };
    bool ok = true;
    if (k.tiled) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(t, TIFFTAG_TILELENGTH, 16);
        const tmsize_t rowBytes = TIFFTileRowSize(t);
        for (int ty = 0; ok && ty < FixtureHeight; ty += 16)
            for (int tx = 0; ok && tx < FixtureWidth; tx += 16) {
                std::vector<uint8_t> tile(size_t(TIFFTileSize(t)));
                for (int y = 0; y < 16; ++y) {
                    const std::vector<uint8_t> row = packedRow(ty + y, tx, 16);
                    std::copy(row.begin(), row.end(), tile.begin() + y * rowBytes);
                }
                ok = TIFFWriteTile(t, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0) >= 0;
            }
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 8);
        for (int y = 0; ok && y < FixtureHeight; ++y) {
            std::vector<uint8_t> row = packedRow(y, 0, FixtureWidth);
            ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) >= 0;
        }
    }
    TIFFClose(t);
    return ok;
}

}  // namespace

// The generic main brand "mif1" with "heic" among the compatible ones, as
// some cameras and converters write it.
TEST_F(FormatEdgesTest, HeifWithTheGenericMainBrandOpens)
{
    const QString path = folder.file("mif1.heic");
    ASSERT_TRUE(WriteHeif(path, HeifCodec::Hevc));
    QByteArray bytes = ReadAll(path);
    ASSERT_EQ(bytes.mid(4, 8), "ftypheic");
    ASSERT_TRUE(bytes.left(qsizetype(uint8_t(bytes[3]))).contains("heic"));
    bytes.replace(8, 4, "mif1");
    if (!bytes.left(qsizetype(uint8_t(bytes[3]))).mid(16).contains("heic")) GTEST_SKIP() << "the writer lists no heic brand";
    folder.write("mif1.heic", bytes);
    const Dib out = decoded(path);
    EXPECT_EQ(out.Width(), FixtureWidth);
    EXPECT_EQ(QuadrantMismatch(out, QuadrantColours, 40).toStdString(), "");
}

TEST_F(FormatEdgesTest, AnimatedWebpShowsItsFirstFrame)
{
    const QString path = folder.file("animated.webp");
    ASSERT_TRUE(WriteAnimatedWebp(path));
    const Dib out = decoded(path);
    EXPECT_EQ(out.Width(), FixtureWidth);
    EXPECT_EQ(out.Height(), FixtureHeight);
    EXPECT_EQ(QuadrantMismatch(out, QuadrantColours, 0).toStdString(), "");
}

// The frame lands where its descriptor says; the screen around it is white,
// and a screen too small for the frame grows to hold it.
TEST_F(FormatEdgesTest, GifFramesWithoutAScreenTableOrBesideTheScreen)
{
    const Rgb white{255, 255, 255};
    const std::array<Rgb, 4> greys{{{0, 0, 0}, {60, 60, 60}, {120, 120, 120}, {180, 180, 180}}};
    struct Case {
        const char* name;
        int screenWidth, screenHeight, left, top;
        GifMap map;
        int width, height;
        std::array<Rgb, 4> colours;
    } cases[] = {
        {"frame-table.gif", FixtureWidth, FixtureHeight, 0, 0, GifMap::Frame, FixtureWidth, FixtureHeight, QuadrantColours},
        {"no-table.gif", FixtureWidth, FixtureHeight, 0, 0, GifMap::None, FixtureWidth, FixtureHeight, greys},
        {"inset.gif", FixtureWidth + 20, FixtureHeight + 10, 20, 10, GifMap::Screen, FixtureWidth + 20, FixtureHeight + 10, QuadrantColours},
        {"past-screen.gif", 10, 10, 6, 4, GifMap::Screen, FixtureWidth + 6, FixtureHeight + 4, QuadrantColours},
        {"no-screen.gif", 0, 0, 0, 0, GifMap::Frame, FixtureWidth, FixtureHeight, QuadrantColours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(c.name);
        ASSERT_TRUE(WriteGifFrame(path, c.screenWidth, c.screenHeight, c.left, c.top, c.map));
        const Dib out = decoded(path);
        ASSERT_EQ(out.Width(), c.width);
        ASSERT_EQ(out.Height(), c.height);
        for (int q = 0; q < 4; ++q) {
            const int x = c.left + (q % 2 ? 3 * FixtureWidth / 4 : FixtureWidth / 4);
            const int y = c.top + (q / 2 ? 3 * FixtureHeight / 4 : FixtureHeight / 4);
            EXPECT_TRUE(Same(PixelAt(out, x, y), c.colours[size_t(q)])) << "quadrant " << q << ": " << Text(PixelAt(out, x, y));
        }
        if (c.left > 0) {
            EXPECT_TRUE(Same(PixelAt(out, 0, out.Height() - 1), white)) << Text(PixelAt(out, 0, out.Height() - 1));
        }
    }
}

// The rows that arrived, and grey below them, as a JPEG cut short shows.
TEST_F(FormatEdgesTest, PngCutShortShowsTheRowsThatArrived)
{
    const Rgb grey{128, 128, 128};
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
        QImage image(FixtureWidth, FixtureHeight, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < FixtureHeight; ++y)
            for (int x = 0; x < FixtureWidth; ++x) {
                const Rgb c = QuadrantColourAt(x, y);
                image.setPixel(x, y, qRgb(c.r, c.g, c.b));
            }
        // Stored, not compressed: the bytes of a row come in its place.
        const QString whole = folder.file("whole.png");
        QImageWriter writer(whole, "PNG");
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(image));
        const QByteArray bytes = ReadAll(whole);
        const QString cut = folder.write("cut.png", bytes.left(bytes.size() * 6 / 10));
        const Dib out = decoded(cut);
        ASSERT_EQ(out.Width(), FixtureWidth);
        ASSERT_EQ(out.Height(), FixtureHeight);
        EXPECT_TRUE(Same(PixelAt(out, 8, 8), QuadrantColours[0])) << Text(PixelAt(out, 8, 8));
        EXPECT_TRUE(Same(PixelAt(out, 56, 8), QuadrantColours[1])) << Text(PixelAt(out, 56, 8));
        EXPECT_TRUE(Same(PixelAt(out, 8, 47), grey)) << Text(PixelAt(out, 8, 47));
        EXPECT_TRUE(Same(PixelAt(out, 56, 47), grey)) << Text(PixelAt(out, 56, 47));
    }
    // A file cut inside its header is still a read error.
    const QByteArray bytes = ReadAll(folder.file("whole.png"));
    Dib out;
    EXPECT_FALSE(host->Decode(folder.write("header.png", bytes.left(20)), out));
}

TEST_F(FormatEdgesTest, TiffOfNineToFifteenBitsIsScaledToEight)
{
    const DeepTiff cases[] = {
        {"rgb12.tif", 12, false, false, ORIENTATION_TOPLEFT},
        {"grey12.tif", 12, true, false, ORIENTATION_TOPLEFT},
        {"rgb10-tiled.tif", 10, false, true, ORIENTATION_TOPLEFT},
        {"grey14-tiled.tif", 14, true, true, ORIENTATION_TOPLEFT},
        {"rgb9.tif", 9, false, false, ORIENTATION_TOPLEFT},
        {"rgb15.tif", 15, false, false, ORIENTATION_TOPLEFT},
    };
    for (const DeepTiff& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(c.name);
        ASSERT_TRUE(WriteDeepTiff(path, c));
        const Dib out = decoded(path);
        ASSERT_EQ(out.Width(), FixtureWidth);
        EXPECT_EQ(QuadrantMismatch(out, c.grey ? GreyQuadrants : QuadrantColours, 1).toStdString(), "");
    }
}

// Every orientation shows upright, at 8 bits per sample and at 12; the four
// that swap the sides are turned, not mirrored.
TEST_F(FormatEdgesTest, TiffOfEveryOrientationIsShownUpright)
{
    // Where the stored quadrants (top-left, top-right, bottom-left,
    // bottom-right) land once upright, for orientations 1 to 8.
    const std::array<int, 4> lands[8] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1},
                                         {0, 2, 1, 3}, {2, 0, 3, 1}, {3, 1, 2, 0}, {1, 3, 0, 2}};
    for (const int bits : {8, 12})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const std::string name = "o" + std::to_string(orientation) + "-" + std::to_string(bits) + ".tif";
            SCOPED_TRACE(name);
            const QString path = folder.file(QString::fromStdString(name));
            ASSERT_TRUE(WriteDeepTiff(path, {name.c_str(), bits, false, false, orientation}));
            const Dib out = decoded(path);
            const bool turned = orientation >= 5;
            ASSERT_EQ(out.Width(), turned ? FixtureHeight : FixtureWidth);
            std::array<Rgb, 4> expected;
            for (size_t q = 0; q < 4; ++q) expected[q] = QuadrantColours[size_t(lands[orientation - 1][q])];
            EXPECT_EQ(QuadrantMismatch(out, expected, 1).toStdString(), "");
        }
}

// Still, turned by its orientation, and the first frame of an animation; a
// file cut short is a read error that leaves the worker running.
TEST_F(FormatEdgesTest, JpegXlOpensUprightAndItsFirstFrame)
{
    const std::array<Rgb, 4> turned{{QuadrantColours[2], QuadrantColours[0], QuadrantColours[3], QuadrantColours[1]}};
    struct Case {
        const char* name;
        int orientation;
        bool animated;
    } cases[] = {{"still.jxl", 1, false}, {"sideways.jxl", 6, false}, {"animated.jxl", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(c.name);
        ASSERT_TRUE(WriteJxl(path, {c.orientation, c.animated}));
        const Dib out = decoded(path);
        const bool sideways = c.orientation == 6;
        ASSERT_EQ(out.Width(), sideways ? FixtureHeight : FixtureWidth);
        EXPECT_EQ(QuadrantMismatch(out, sideways ? turned : QuadrantColours, 0).toStdString(), "");
    }
    const QByteArray bytes = ReadAll(folder.file("still.jxl"));
    const pid_t worker = host->WorkerPid();
    Dib out;
    EXPECT_FALSE(host->Decode(folder.write("cut.jxl", bytes.left(bytes.size() / 2)), out));
    EXPECT_EQ(host->WorkerPid(), worker);
}

// The camera's preview when it is stored at full size, turned upright;
// without one, the sensor data developed at half size.
TEST_F(FormatEdgesTest, CameraRawShowsItsPreviewOrItsDevelopedSensorData)
{
    const std::array<Rgb, 4> turned{{QuadrantColours[2], QuadrantColours[0], QuadrantColours[3], QuadrantColours[1]}};
    ASSERT_TRUE(WriteDng(folder.file("preview.dng"), true, 1));
    const Dib preview = decoded(folder.file("preview.dng"));
    ASSERT_EQ(preview.Width(), FixtureWidth);
    EXPECT_EQ(QuadrantMismatch(preview, QuadrantColours, 0).toStdString(), "");

    ASSERT_TRUE(WriteDng(folder.file("sideways.dng"), true, 6));
    const Dib sideways = decoded(folder.file("sideways.dng"));
    ASSERT_EQ(sideways.Width(), FixtureHeight);
    EXPECT_EQ(QuadrantMismatch(sideways, turned, 0).toStdString(), "");

    ASSERT_TRUE(WriteDng(folder.file("sensor.dng"), false, 1));
    const Dib sensor = decoded(folder.file("sensor.dng"));
    ASSERT_EQ(sensor.Width(), FixtureWidth / 2);
    ASSERT_EQ(sensor.Height(), FixtureHeight / 2);
    // Developed colours are the camera's rendering, not the preview's: each
    // quadrant keeps its leading channel.
    const Rgb red = PixelAt(sensor, 8, 6), green = PixelAt(sensor, 24, 6), blue = PixelAt(sensor, 8, 18);
    EXPECT_TRUE(red.r > red.g && red.r > red.b) << Text(red);
    EXPECT_TRUE(green.g > green.r && green.g > green.b) << Text(green);
    EXPECT_TRUE(blue.b > blue.r && blue.b > blue.g) << Text(blue);

    // A RAW extension on a file that is no RAW is a read error, and a TIFF
    // stays the TIFF plug-in's.
    Dib out;
    EXPECT_FALSE(host->Decode(folder.write("text.nef", "not a raw file"), out));
    ASSERT_TRUE(WriteDng(folder.file("raw-as.tif"), true, 1));
    EXPECT_TRUE(host->Decode(folder.file("raw-as.tif"), out));
}

// A zoom to 100 % asks for every photosite: the sensor data developed at
// full size, upright, even where a preview would do for the view; files
// that are no RAW decode as ever.
TEST_F(FormatEdgesTest, CameraRawAskedForTheWholeSensorDevelopsEveryPhotosite)
{
    ASSERT_TRUE(WriteDng(folder.file("preview.dng"), true, 1));
    ASSERT_TRUE(WriteDng(folder.file("sideways.dng"), true, 6));
    ASSERT_TRUE(WriteDng(folder.file("sensor.dng"), false, 1));
    ASSERT_TRUE(WritePng(folder.file("plain.png"), PngKind::Rgb));
    const DecodeDetail::Scope whole(DecodeDetail::Level::WholeSensor);
    for (const char* name : {"preview.dng", "sideways.dng", "sensor.dng"}) {
        const Dib developed = decoded(folder.file(name));
        const bool turned = QByteArray(name) == "sideways.dng";
        ASSERT_EQ(developed.Width(), turned ? FixtureHeight : FixtureWidth) << name;
        ASSERT_EQ(developed.Height(), turned ? FixtureWidth : FixtureHeight) << name;
        // The camera's rendering, told from the preview by its colours: each
        // quadrant keeps its leading channel, the top left one red.
        const int w = developed.Width(), h = developed.Height();
        const Rgb topLeft = PixelAt(developed, w / 4, h / 4), red = turned ? PixelAt(developed, 3 * w / 4, h / 4) : topLeft;
        EXPECT_TRUE(red.r > red.g && red.r > red.b) << name << " " << Text(red);
        EXPECT_NE(Text(red), Text(QuadrantColours[0])) << name << ": the preview, not the sensor";
    }
    EXPECT_EQ(QuadrantMismatch(decoded(folder.file("plain.png")), QuadrantColours, 0).toStdString(), "");
}

// A DNG whose full-size preview is a JPEG, as most are: shown by that
// preview, upright for each way the camera was held.
TEST_F(FormatEdgesTest, CameraRawShowsItsJpegPreviewUpright)
{
    Dib quadrants(FixtureWidth, FixtureHeight);
    for (int y = 0; y < FixtureHeight; ++y)
        for (int x = 0; x < FixtureWidth; ++x) {
            const Rgb c = QuadrantColourAt(x, y);
            uint8_t* p = quadrants.Row(y) + x * 3;
            p[0] = uint8_t(c.b), p[1] = uint8_t(c.g), p[2] = uint8_t(c.r);
        }
    const QByteArray jpeg = JpegCodec::Encode(quadrants, 95);
    const std::array<Rgb, 4>& q = QuadrantColours;
    const struct {
        int orientation;
        bool quarter;
        std::array<Rgb, 4> shown;
    } cases[] = {
        {1, false, q},
        {3, false, {{q[3], q[2], q[1], q[0]}}},
        {6, true, {{q[2], q[0], q[3], q[1]}}},
        {8, true, {{q[1], q[3], q[0], q[2]}}},
    };
    for (const auto& c : cases) {
        const QString path = folder.file(QStringLiteral("jpeg-preview-%1.dng").arg(c.orientation));
        ASSERT_TRUE(WriteDngWithJpegPreview(path, jpeg, FixtureWidth, FixtureHeight, c.orientation));
        const Dib shown = decoded(path);
        ASSERT_EQ(shown.Width(), c.quarter ? FixtureHeight : FixtureWidth) << "orientation " << c.orientation;
        EXPECT_EQ(QuadrantMismatch(shown, c.shown, 12).toStdString(), "") << "orientation " << c.orientation;
    }
}

// A photo named in bytes that are not UTF-8 (a camera's CP932 name) reaches
// the plug-ins under its own name.
TEST_F(FormatEdgesTest, AFileNamedInBytesThatAreNotUtf8Opens)
{
    const QString utf8Path = folder.file("plain.png");
    ASSERT_TRUE(WritePng(utf8Path, PngKind::Rgb));
    const QByteArray native = QFile::encodeName(folder.path()) + "/\x83\x4A\x83\x81\x83\x89.png";
    ASSERT_EQ(std::rename(QFile::encodeName(utf8Path).constData(), native.constData()), 0);
    const QString path = NameFromNative(native);
    ASSERT_TRUE(HasRawBytes(path));
    const Dib out = decoded(path);
    EXPECT_EQ(QuadrantMismatch(out, QuadrantColours, 0).toStdString(), "");
    ::unlink(native.constData());  // Qt's clean-up cannot name it
}

// A phone's HEIC declares Display P3 by its profile: read from what libheif
// writes, and the picture converted. (libheif 1.15 writes coded primaries
// into the HEVC stream, not into a colr box; the box is read in the decode
// tests.)
TEST_F(FormatEdgesTest, HeicInDisplayP3IsReadAndConverted)
{
    SetPluginLoader([](const QString& path, Dib& out) { return host->Decode(path, out); });
    ColourManagement::SetEnabled(true);
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    ASSERT_TRUE(WriteHeif(folder.file("plain.heic"), HeifCodec::Hevc));
    ASSERT_TRUE(WriteHeif(folder.file("p3.heic"), HeifCodec::Hevc, 1, p3));
    EXPECT_FALSE(EmbeddedColours::Of(folder.file("plain.heic")).Declared());
    EXPECT_EQ(EmbeddedColours::Of(folder.file("p3.heic")).Icc, p3);

    const PluginRouting plugins{true, true, true};
    Dib plain, asStored, converted;
    ASSERT_TRUE(DecodePhoto(folder.file("plain.heic"), ".heic", plain, plugins));
    ASSERT_TRUE(host->Decode(folder.file("p3.heic"), asStored));
    ASSERT_TRUE(DecodePhoto(folder.file("p3.heic"), ".heic", converted, plugins));
    EXPECT_TRUE(plain == asStored) << "an untagged HEIC is not converted";
    // P3 red is redder than sRGB's: it comes out with more red.
    const Rgb red = PixelAt(converted, 16, 12), storedRed = PixelAt(asStored, 16, 12);
    EXPECT_GT(red.r, storedRed.r) << Text(red) << " from " << Text(storedRed);
    SetPluginLoader({});
}

namespace {

// The sRGB colours lcms2 makes of the quadrants' samples read in a profile.
std::array<Rgb, 4> ReferenceSrgb(const QByteArray& icc)
{
    cmsHPROFILE from = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(from, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    std::array<Rgb, 4> out{};
    for (size_t i = 0; transform && i < out.size(); ++i) {
        const Rgb& c = QuadrantColours[i];
        const uint8_t in[3] = {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)};
        uint8_t converted[3];
        cmsDoTransform(transform, in, converted, 1);
        out[i] = {converted[0], converted[1], converted[2]};
    }
    if (transform) cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    if (from) cmsCloseProfile(from);
    return out;
}

}  // namespace

// A JPEG XL whose samples are Display P3 or Adobe RGB shows the sRGB colours
// lcms2 makes of them, converted once: by the viewer when the plug-in gets
// the samples as stored, by libjxl when the picture is stored as XYB and the
// plug-in asks it for sRGB. An sRGB one shows as stored.
TEST_F(FormatEdgesTest, JpegXlColoursAreConvertedOnce)
{
    SetPluginLoader([](const QString& path, Dib& out) { return host->Decode(path, out); });
    ColourManagement::SetEnabled(true);
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const QByteArray adobe = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    const struct Case {
        const char* name;
        JxlKind kind;
        QByteArray samples;   // the profile the samples are in; empty = sRGB
        bool viewerConverts;  // else libjxl gives sRGB, or it is sRGB
        int tolerance;
    } cases[] = {
        {"p3 profile", {.icc = p3}, p3, true, 2},
        {"adobe rgb profile", {.icc = adobe}, adobe, true, 2},
        {"p3 profile in a container", {.icc = p3, .container = true}, p3, true, 2},
        {"p3 colour encoding", {.p3 = true}, p3, true, 2},
        {"p3 profile as xyb", {.lossy = true, .icc = p3}, p3, false, 3},
        {"p3 colour encoding as xyb", {.lossy = true, .p3 = true}, p3, false, 3},
        {"srgb", {}, {}, false, 0},
        {"srgb as xyb", {.lossy = true}, {}, false, 3},
    };
    const PluginRouting plugins{true, true, true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QString(c.name).replace(' ', '-') + ".jxl");
        ASSERT_TRUE(WriteJxl(path, c.kind));
        EXPECT_EQ(EmbeddedColours::Of(path).Declared(), c.viewerConverts);
        Dib asStored, shown;
        ASSERT_TRUE(host->Decode(path, asStored));
        ASSERT_TRUE(DecodePhoto(path, ".jxl", shown, plugins));
        const std::array<Rgb, 4> expected = c.samples.isEmpty() ? QuadrantColours : ReferenceSrgb(c.samples);
        EXPECT_EQ(QuadrantMismatch(shown, expected, c.tolerance).toStdString(), "");
        if (!c.viewerConverts) {
            EXPECT_TRUE(shown == asStored) << "converted twice";
        }
    }
    SetPluginLoader({});
}

// A JPEG XL cut anywhere declares its whole profile or nothing.
TEST_F(FormatEdgesTest, JpegXlCutShortDeclaresItsWholeProfileOrNothing)
{
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const QString path = folder.file("p3.jxl");
    ASSERT_TRUE(WriteJxl(path, {.icc = p3, .container = true}));
    const QByteArray bytes = ReadAll(path);
    const QByteArray whole = EmbeddedColours::OfData(bytes).Icc;
    ASSERT_FALSE(whole.isEmpty());
    int declared = 0;
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        const EmbeddedColour colour = EmbeddedColours::OfData(bytes.left(cut));
        ASSERT_TRUE(colour.Icc.isEmpty() || colour.Icc == whole) << "cut at " << cut;
        declared += colour.Declared();
    }
    EXPECT_GT(declared, 0) << "the profile comes before the picture";
}
