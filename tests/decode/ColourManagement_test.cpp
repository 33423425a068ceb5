// Colour management: the colour space each format declares, the conversion
// checked against Qt's own colour-space conversion (an independent
// implementation), and the photos it must leave byte for byte alone.
#include "decode/ColourManagement.h"
#include "decode/Decoders.h"
#include "decode/EmbeddedColour.h"
#include "decode/JpegCodec.h"
#include "decode/MatrixShaper.h"

#include "support/Fixtures.h"

#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>
#include <lcms2.h>
#include <functional>
#include <random>
#include <set>

namespace {

// Colours across the cube, the saturated ones included, and a grey ramp.
QImage Patches()
{
    QImage image(64, 16, QImage::Format_RGB888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            const int r = (x % 8) * 255 / 7, g = (x / 8) * 255 / 7, b = y * 255 / 15;
            image.setPixel(x, y, y == 15 ? qRgb(x * 4, x * 4, x * 4) : qRgb(r, g, b));
        }
    return image;
}

Dib DibOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Dib dib(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar* p = rgb.constScanLine(y) + x * 3;
            uint8_t* q = dib.Row(y) + x * 3;
            q[0] = p[2], q[1] = p[1], q[2] = p[0];
        }
    return dib;
}

// The largest difference of any sample; -1 when the sizes differ.
int MaxDifference(const Dib& dib, const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (dib.Width() != rgb.width() || dib.Height() != rgb.height()) return -1;
    int worst = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(dib.Row(y)[x * 3 + c]) - int(rgb.constScanLine(y)[x * 3 + 2 - c])));
    return worst;
}

QImage ReferenceToSrgb(const QImage& image, const QColorSpace& from)
{
    QImage tagged = image;
    tagged.setColorSpace(from);
    return tagged.convertedToColorSpace(QColorSpace::SRgb);
}

QByteArray Segment(uchar marker, const QByteArray& payload)
{
    char length[2];
    qToBigEndian<quint16>(quint16(payload.size() + 2), length);
    return QByteArray("\xFF") + char(marker) + QByteArray(length, 2) + payload;
}

// A JPEG of the patches with the given segments right after its start.
QByteArray JpegWith(const QList<QByteArray>& segments, const QByteArray& exif = {})
{
    const QByteArray jpeg = JpegCodec::Encode(DibOf(Patches()), 100, exif);
    QByteArray out = jpeg.left(2);
    for (const QByteArray& s : segments) out += s;
    return out + jpeg.mid(2);
}

// The profile in APP2 pieces of at most `piece` bytes, in the order given.
QList<QByteArray> IccSegments(const QByteArray& icc, int piece, const QList<int>& order = {})
{
    const int count = int((icc.size() + piece - 1) / piece);
    QList<QByteArray> segments;
    for (int i = 0; i < count; ++i) {
        const int n = order.isEmpty() ? i : order[i];
        segments << Segment(0xE2, QByteArray("ICC_PROFILE\0", 12) + char(n + 1) + char(count) + icc.mid(n * piece, piece));
    }
    return segments;
}

// An Exif block saying ColorSpace 0xFFFF with interoperability index R03
// (how cameras mark Adobe RGB), little-endian.
QByteArray AdobeRgbExif(const QByteArray& index = "R03")
{
    auto u16 = [](quint16 v) { char b[2]; qToLittleEndian(v, b); return QByteArray(b, 2); };
    auto u32 = [](quint32 v) { char b[4]; qToLittleEndian(v, b); return QByteArray(b, 4); };
    auto entry = [&](quint16 tag, quint16 type, quint32 count, const QByteArray& value) {
        return u16(tag) + u16(type) + u32(count) + value.leftJustified(4, '\0');
    };
    QByteArray tiff = "II" + u16(42) + u32(8);
    tiff += u16(1) + entry(34665, 4, 1, u32(26)) + u32(0);                                   // IFD0 at 8
    tiff += u16(2) + entry(40961, 3, 1, u16(0xFFFF)) + entry(40965, 4, 1, u32(56)) + u32(0);  // Exif IFD at 26
    tiff += u16(1) + entry(1, 2, 4, index + '\0') + u32(0);                                  // interoperability at 56
    return QByteArray("Exif\0\0", 6) + tiff;
}

class ColourManagementTest : public ::testing::Test {
protected:
    void SetUp() override { ColourManagement::SetEnabled(true); }
    void TearDown() override { ColourManagement::SetEnabled(true); }
    TempFolder folder;
};

}  // namespace

// Each format's way of declaring its colours is found; sRGB and nothing
// declare nothing.
TEST_F(ColourManagementTest, EachFormatsDeclarationIsRead)
{
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    ASSERT_FALSE(p3.isEmpty());
    // JPEG: pieces in any order, all of them or none.
    EXPECT_EQ(EmbeddedColours::OfData(JpegWith(IccSegments(p3, 1000))).Icc, p3);
    const int pieces = int((p3.size() + 199) / 200);
    QList<int> reversed;
    for (int i = pieces - 1; i >= 0; --i) reversed << i;
    EXPECT_EQ(EmbeddedColours::OfData(JpegWith(IccSegments(p3, 200, reversed))).Icc, p3);
    QList<QByteArray> missing = IccSegments(p3, 200);
    missing.removeAt(1);
    EXPECT_FALSE(EmbeddedColours::OfData(JpegWith(missing)).Declared());
    // A camera's Adobe RGB mark, only with R03.
    EXPECT_TRUE(EmbeddedColours::OfData(JpegWith({}, AdobeRgbExif())).AdobeRgb);
    EXPECT_FALSE(EmbeddedColours::OfData(JpegWith({}, AdobeRgbExif("R98"))).Declared());
    EXPECT_FALSE(EmbeddedColours::OfData(JpegWith({})).Declared());

    // PNG, as Qt writes it with a profile, and with sRGB.
    QImage tagged = Patches();
    tagged.setColorSpace(QColorSpace::DisplayP3);
    const QString png = folder.file("p3.png");
    ASSERT_TRUE(tagged.save(png, "PNG"));
    EXPECT_FALSE(EmbeddedColours::Of(png).Icc.isEmpty());
    // Qt tags sRGB with a profile of sRGB: declared, and converting nothing.
    tagged.setColorSpace(QColorSpace::SRgb);
    ASSERT_TRUE(tagged.save(png, "PNG"));
    Dib dib = DibOf(Patches());
    EXPECT_FALSE(ColourManagement::Convert(EmbeddedColours::Of(png), dib));

    // WebP's ICCP chunk, a TIFF's tag and a HEIF's colr box (prof and nclx).
    auto le32 = [](quint32 v) { char b[4]; qToLittleEndian(v, b); return QByteArray(b, 4); };
    auto be32 = [](quint32 v) { char b[4]; qToBigEndian(v, b); return QByteArray(b, 4); };
    const QByteArray webpBody = "WEBP" + QByteArray("VP8X") + le32(10) + QByteArray(10, '\x20') + "ICCP" +
                                le32(quint32(p3.size())) + p3 + (p3.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    EXPECT_EQ(EmbeddedColours::OfData("RIFF" + le32(quint32(webpBody.size())) + webpBody).Icc, p3);
    QByteArray tiff = QByteArray("II*\0", 4) + le32(8);
    tiff += QByteArray("\x01\x00", 2) + QByteArray("\x73\x87\x07\x00", 4) + le32(quint32(p3.size())) + le32(26) + le32(0);
    EXPECT_EQ(EmbeddedColours::OfData(tiff + p3).Icc, p3);
    auto box = [&](const QByteArray& type, const QByteArray& body) { return be32(quint32(body.size() + 8)) + type + body; };
    auto heif = [&](const QByteArray& colr) {
        return box("ftyp", "heic" + be32(0) + "mif1heic") +
               box("meta", be32(0) + box("hdlr", QByteArray(24, '\0')) + box("iprp", box("ipco", box("ispe", QByteArray(12, '\0')) + box("colr", colr))));
    };
    EXPECT_EQ(EmbeddedColours::OfData(heif("prof" + p3)).Icc, p3);
    const QByteArray nclxP3 = "nclx" + QByteArray("\x00\x0c\x00\x0d\x00\x06\x80", 7);
    EXPECT_TRUE(EmbeddedColours::OfData(heif(nclxP3)).DisplayP3);
    const QByteArray nclxSrgb = "nclx" + QByteArray("\x00\x01\x00\x0d\x00\x06\x80", 7);
    EXPECT_FALSE(EmbeddedColours::OfData(heif(nclxSrgb)).Declared());
}

// Display P3 and Adobe RGB come out as Qt's own conversion gives them.
TEST_F(ColourManagementTest, WideGamutColoursMatchAReferenceConversion)
{
    const QImage patches = Patches();
    struct Case {
        const char* name;
        EmbeddedColour colour;
        QColorSpace space;
    } cases[] = {
        {"P3 profile", {QColorSpace(QColorSpace::DisplayP3).iccProfile()}, QColorSpace::DisplayP3},
        {"Adobe RGB profile", {QColorSpace(QColorSpace::AdobeRgb).iccProfile()}, QColorSpace::AdobeRgb},
        {"Adobe RGB by the camera's mark", {{}, true}, QColorSpace::AdobeRgb},
        {"P3 by HEIF's coded primaries", {{}, false, true}, QColorSpace::DisplayP3},
    };
    for (const Case& c : cases) {
        Dib dib = DibOf(patches);
        ASSERT_TRUE(ColourManagement::Convert(c.colour, dib)) << c.name;
        EXPECT_LE(MaxDifference(dib, ReferenceToSrgb(patches, c.space)), 2) << c.name;
        EXPECT_GT(MaxDifference(dib, patches), 10) << c.name << ": the colours did move";
    }
}

// The whole way: a tagged JPEG decoded for the view, against Qt's reading of
// the same file converted by Qt.
TEST_F(ColourManagementTest, ATaggedJpegIsConvertedWhenDecoded)
{
    const QByteArray adobe = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    const QString path = folder.write("adobe.jpg", JpegWith(IccSegments(adobe, 60000)));
    Dib view;
    ASSERT_TRUE(DecodePhoto(path, ".jpg", view));
    const QImage qt(path);
    ASSERT_TRUE(qt.colorSpace().isValid());
    EXPECT_LE(MaxDifference(view, qt.convertedToColorSpace(QColorSpace::SRgb)), 2);

    // The setting off: the pixels as stored.
    ColourManagement::SetEnabled(false);
    Dib plain;
    ASSERT_TRUE(DecodePhoto(path, ".jpg", plain));
    EXPECT_EQ(MaxDifference(plain, qt), 0);
}

// Untagged, sRGB-tagged and sRGB-marked photos are not touched at all.
TEST_F(ColourManagementTest, SrgbAndUntaggedPhotosStayByteForByte)
{
    const QString untagged = folder.write("plain.jpg", JpegWith({}));
    Dib expected;
    ASSERT_TRUE(JpegCodec::Decode(untagged, expected));
    const QByteArray srgb = QColorSpace(QColorSpace::SRgb).iccProfile();
    for (const auto& [name, bytes] : {std::pair{"plain.jpg", JpegWith({})},
                                      std::pair{"srgb-profile.jpg", JpegWith(IccSegments(srgb, 60000))},
                                      std::pair{"r98.jpg", JpegWith({}, AdobeRgbExif("R98"))}}) {
        Dib decoded;
        ASSERT_TRUE(DecodePhoto(folder.write(name, bytes), ".jpg", decoded)) << name;
        ASSERT_EQ(decoded.Width(), expected.Width());
        for (int y = 0; y < expected.Height(); ++y)
            ASSERT_EQ(std::memcmp(decoded.Row(y), expected.Row(y), size_t(expected.Width()) * 3), 0) << name << " row " << y;
    }
    // A damaged profile converts nothing and breaks nothing.
    Dib dib = expected;
    EXPECT_FALSE(ColourManagement::Convert({QByteArray("not a profile at all", 20)}, dib));
}

// On a screen with a wide-gamut profile, a tagged photo is shown in the
// screen's space and saved back in sRGB; an untagged one is shown and saved
// as decoded.
TEST_F(ColourManagementTest, OnAWideScreenATaggedPhotoIsShownInItsSpaceAndSavedInSrgb)
{
    const QString adobe = folder.write("adobe.jpg", JpegWith(IccSegments(QColorSpace(QColorSpace::AdobeRgb).iccProfile(), 60000)));
    const QString untagged = folder.write("plain.jpg", JpegWith({}));
    const QImage stored(adobe);
    ColourManagement::SetDisplayProfile(QColorSpace(QColorSpace::DisplayP3).iccProfile());
    Dib shown, plain;
    ASSERT_TRUE(DecodePhoto(adobe, ".jpg", shown));
    ASSERT_TRUE(DecodePhoto(untagged, ".jpg", plain));
    EXPECT_LE(MaxDifference(shown, stored.convertedToColorSpace(QColorSpace::DisplayP3)), 2);
    Dib saved = shown, plainSaved = plain;
    EXPECT_TRUE(ColourManagement::ToSrgbForSaving(adobe, saved));
    // Two conversions, each rounded to 8 bits: a step more than one.
    EXPECT_LE(MaxDifference(saved, stored.convertedToColorSpace(QColorSpace::SRgb)), 3);
    EXPECT_FALSE(ColourManagement::ToSrgbForSaving(untagged, plainSaved));
    EXPECT_TRUE(plainSaved == plain);

    // On an sRGB screen what is shown is already sRGB.
    ColourManagement::SetDisplayProfile({});
    Dib srgbShown;
    ASSERT_TRUE(DecodePhoto(adobe, ".jpg", srgbShown));
    const Dib before = srgbShown;
    EXPECT_FALSE(ColourManagement::ToSrgbForSaving(adobe, srgbShown));
    EXPECT_TRUE(srgbShown == before);
}

// Thumbnails and pictures decoded ahead know which settings made them.
TEST_F(ColourManagementTest, TheGenerationFollowsTheSettings)
{
    const quint32 on = ColourManagement::Generation();
    EXPECT_NE(on, 0u);
    ColourManagement::SetEnabled(false);
    EXPECT_EQ(ColourManagement::Generation(), 0u);
    ColourManagement::SetEnabled(true);
    EXPECT_EQ(ColourManagement::Generation(), on) << "back on, what was made before is good again";
    ColourManagement::SetDisplayProfile(QColorSpace(QColorSpace::AdobeRgb).iccProfile());
    EXPECT_NE(ColourManagement::Generation(), on);
    ColourManagement::SetDisplayProfile({});
}

// A profile whose primaries lie far outside sRGB (here one with a blue of
// almost no luminance, as a damaged or hostile file may carry) converts
// without the integer path's 32-bit sums overflowing: such spaces take the
// general engine. The sanitizer stage of the tests watches for the overflow.
TEST_F(ColourManagementTest, AProfileFarFromSrgbConvertsWithoutOverflow)
{
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    ASSERT_NE(profile, nullptr);
    cmsUInt32Number size = 0;
    ASSERT_TRUE(cmsSaveProfileToMem(profile, nullptr, &size));
    QByteArray icc(qsizetype(size), '\0');
    ASSERT_TRUE(cmsSaveProfileToMem(profile, icc.data(), &size));
    cmsCloseProfile(profile);
    Dib dib = DibOf(Patches());
    const Dib before = dib;
    EXPECT_TRUE(ColourManagement::Convert({icc}, dib));
    EXPECT_FALSE(dib == before);
}

// Every vector path gives the same bytes as one pixel at a time, for every
// row length around the widths (8 and 32), in place or into another buffer,
// with sums below zero and above white clamped alike: with an encoding that
// rises like a real one, and with one that falls, which the word path
// cannot search and leaves to the others.
TEST(MatrixShaperPaths, EveryVectorPathGivesTheScalarPathsBytes)
{
    MatrixShaper m;
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) m.linear[size_t(c)][size_t(v)] = (v * v * (c + 1)) % MatrixShaper::One;
    m.matrix = {{{24000, -6000, -2000}, {-3000, 20000, -1000}, {-500, -4000, 31000}}};
    const std::vector<std::pair<const char*, std::function<uint8_t(int)>>> encodings = {
        {"rising", [](int v) { return uint8_t(std::lround(255 * std::pow(v / double(MatrixShaper::One - 1), 1 / 2.4))); }},
        {"falling", [](int v) { return uint8_t((v * 7919) >> 6); }},
    };
    std::mt19937 random(7);
    for (const auto& [name, encoding] : encodings) {
        for (int v = 0; v < MatrixShaper::One; ++v) m.encode[size_t(v)] = encoding(v);
        m.Prepare();
        const std::vector<MatrixShaper::Path> paths = m.Paths();
        const bool wide = std::find(paths.begin(), paths.end(), MatrixShaper::Path::Avx512) != paths.end();
        if (std::string(name) == "rising")
            EXPECT_EQ(wide, __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"));
        else
            EXPECT_FALSE(wide);
        for (MatrixShaper::Path path : paths)
            for (int pixels = 0; pixels <= 100; ++pixels) {
                std::vector<uint8_t> in(size_t(pixels) * 3);
                for (uint8_t& byte : in) byte = uint8_t(random());
                std::vector<uint8_t> scalar(in.size()), vector(in.size()), inPlace = in;
                m.ApplyScalar(in.data(), scalar.data(), pixels);
                m.ApplyOn(path, in.data(), vector.data(), pixels);
                m.ApplyOn(path, inPlace.data(), inPlace.data(), pixels);
                const std::string where = std::string(name) + ", path " + std::to_string(int(path)) + ", " +
                                          std::to_string(pixels) + " pixels";
                ASSERT_EQ(vector, scalar) << where;
                ASSERT_EQ(inPlace, scalar) << where << ", in place";
            }
    }
}

// The level search at every linear value: red's sum is 64 r + g / 4, so the
// 65536 pixels of all red and green levels reach each of the 2^14 values,
// the first and last of every output level among them; green's sum runs
// past white and blue's below zero.
TEST(MatrixShaperPaths, EveryPathFindsTheSameLevelAtEveryLinearValue)
{
    MatrixShaper m;
    for (int v = 0; v < 256; ++v) {
        m.linear[0][size_t(v)] = 64 * v;
        m.linear[1][size_t(v)] = v;
        m.linear[2][size_t(v)] = 64 * v;
    }
    constexpr int One = MatrixShaper::One;
    m.matrix = {{{One, One / 4, 0}, {32767, 32767, 32767}, {-32768, 0, One / 2}}};
    for (int v = 0; v < One; ++v) m.encode[size_t(v)] = uint8_t(std::lround(255 * std::sqrt(v / double(One - 1))));
    m.Prepare();
    std::vector<uint8_t> in;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g) in.insert(in.end(), {uint8_t(r ^ g), uint8_t(g), uint8_t(r)});
    std::vector<uint8_t> scalar(in.size());
    m.ApplyScalar(in.data(), scalar.data(), int(in.size() / 3));
    std::set<int> reds, levels(m.encode.begin(), m.encode.begin() + One);
    for (size_t i = 2; i < scalar.size(); i += 3) reds.insert(scalar[i]);
    EXPECT_EQ(reds, levels);  // every level was reached
    for (MatrixShaper::Path path : m.Paths()) {
        std::vector<uint8_t> out(in.size());
        m.ApplyOn(path, in.data(), out.data(), int(in.size() / 3));
        EXPECT_EQ(out, scalar) << "path " << int(path);
    }
}
