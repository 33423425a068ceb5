#include "decode/ColourManagement.h"

#include "decode/MatrixShaper.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <lcms2.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ColourManagement {
namespace {

std::atomic<bool> enabled{true};
// Starts past every number an earlier version stored with its thumbnails:
// 2 since JPEG XL colours are read and WebP and PNG photos are turned.
std::atomic<quint32> generation{2};

struct Transform {
    cmsHTRANSFORM handle = nullptr;  // null: the source is the display's space
    std::optional<MatrixShaper> fast;
    ~Transform()
    {
        if (handle) cmsDeleteTransform(handle);
    }
};

struct Cache {
    std::mutex lock;
    QByteArray display;  // the display profile, empty for sRGB
    QHash<QByteArray, std::shared_ptr<Transform>> transforms;
    std::shared_ptr<Transform> displayToSrgb;  // made when first saved
};

Cache& cache()
{
    static Cache c;
    return c;
}

// ---- Source profiles for the declarations that carry no profile

cmsHPROFILE rgbProfile(const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve)
{
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

constexpr cmsCIExyY D65{0.3127, 0.3290, 1.0};

cmsHPROFILE adobeRgb()
{
    return rgbProfile(D65, {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, cmsBuildGamma(nullptr, 563.0 / 256.0));
}

cmsHPROFILE displayP3()
{
    // The sRGB curve: a power of 2.4 with a straight foot.
    const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return rgbProfile(D65, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}},
                      cmsBuildParametricToneCurve(nullptr, 4, srgb));
}

cmsHPROFILE pngChromaticities(const EmbeddedColour& c)
{
    const auto& x = c.Chromaticities;
    return rgbProfile({x[0], x[1], 1}, {{x[2], x[3], 1}, {x[4], x[5], 1}, {x[6], x[7], 1}},
                      cmsBuildGamma(nullptr, 1.0 / c.Gamma));
}

cmsHPROFILE sourceProfile(const EmbeddedColour& c)
{
    if (!c.Icc.isEmpty()) {
        cmsHPROFILE profile = cmsOpenProfileFromMem(c.Icc.constData(), cmsUInt32Number(c.Icc.size()));
        // The decoders give RGB; a grey or CMYK profile describes other samples.
        if (profile && cmsGetColorSpace(profile) != cmsSigRgbData) {
            cmsCloseProfile(profile);
            return nullptr;
        }
        return profile;
    }
    if (c.AdobeRgb) return adobeRgb();
    if (c.DisplayP3) return displayP3();
    if (c.Gamma > 0) return pngChromaticities(c);
    return nullptr;
}

QByteArray keyOf(const EmbeddedColour& c)
{
    QByteArray key = c.Icc;
    key += c.AdobeRgb ? "|adobe" : c.DisplayP3 ? "|p3" : "";
    if (c.Gamma > 0) {
        key += "|png" + QByteArray::number(c.Gamma, 'g', 8);
        for (double v : c.Chromaticities) key += ',' + QByteArray::number(v, 'g', 8);
    }
    return QCryptographicHash::hash(key, QCryptographicHash::Sha1);
}

// The colours a transform is judged by: a lattice through the cube and
// every grey, as B,G,R.
std::vector<uint8_t> probeColours()
{
    std::vector<uint8_t> in;
    for (int b = 0; b <= 256; b += 32)
        for (int g = 0; g <= 256; g += 32)
            for (int r = 0; r <= 256; r += 32) in.insert(in.end(), {uint8_t(std::min(b, 255)), uint8_t(std::min(g, 255)), uint8_t(std::min(r, 255))});
    for (int v = 0; v < 256; ++v) in.insert(in.end(), {uint8_t(v), uint8_t(v), uint8_t(v)});
    return in;
}

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The columns of a matrix-shaper profile's colorants: RGB to XYZ (D50).
std::optional<Matrix3> colorants(cmsHPROFILE profile)
{
    Matrix3 m{};
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[c]));
        if (!xyz) return std::nullopt;
        m[0][size_t(c)] = xyz->X, m[1][size_t(c)] = xyz->Y, m[2][size_t(c)] = xyz->Z;
    }
    return m;
}

std::optional<Matrix3> inverse(const Matrix3& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::abs(det) < 1e-12) return std::nullopt;
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[size_t(i)][size_t(j)] = (m[size_t(a)][size_t(c)] * m[size_t(b)][size_t(d)] -
                                       m[size_t(a)][size_t(d)] * m[size_t(b)][size_t(c)]) / det;
        }
    return r;
}

// The integer path of a matrix-shaper source into sRGB; nothing when the
// source is no matrix-shaper or the display is not sRGB.
std::optional<MatrixShaper> matrixShaper(cmsHPROFILE source, cmsHPROFILE srgb)
{
    if (!cmsIsMatrixShaper(source)) return std::nullopt;
    const std::optional<Matrix3> from = colorants(source), to = colorants(srgb);
    const std::optional<Matrix3> toInverse = to ? inverse(*to) : std::nullopt;
    const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    const auto* srgbCurve = static_cast<const cmsToneCurve*>(cmsReadTag(srgb, cmsSigRedTRCTag));
    if (!from || !toInverse || !srgbCurve) return std::nullopt;
    MatrixShaper m;
    for (int c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(source, curves[c]));
        if (!curve) return std::nullopt;
        for (int v = 0; v < 256; ++v)
            m.linear[size_t(c)][size_t(v)] = int32_t(std::lround(
                std::clamp(double(cmsEvalToneCurveFloat(curve, float(v / 255.0))), 0.0, 1.0) * (MatrixShaper::One - 1)));
        for (int k = 0; k < 3; ++k) {
            double sum = 0;
            for (int j = 0; j < 3; ++j) sum += (*toInverse)[size_t(c)][size_t(j)] * (*from)[size_t(j)][size_t(k)];
            // Three products of this size stay inside 32 bits; a space that
            // far from sRGB (or a damaged profile) takes the general engine.
            if (!(std::abs(sum) < 2.0)) return std::nullopt;
            m.matrix[size_t(c)][size_t(k)] = int32_t(std::lround(sum * MatrixShaper::One));
        }
    }
    cmsToneCurve* reverse = cmsReverseToneCurve(srgbCurve);
    if (!reverse) return std::nullopt;
    for (int v = 0; v < MatrixShaper::One; ++v)
        m.encode[size_t(v)] = uint8_t(std::lround(
            std::clamp(double(cmsEvalToneCurveFloat(reverse, float(v) / (MatrixShaper::One - 1))), 0.0, 1.0) * 255));
    cmsFreeToneCurve(reverse);
    m.Prepare();
    return m;
}

// Whether the integer path gives the engine's colours within one step.
bool agrees(const MatrixShaper& m, cmsHTRANSFORM t)
{
    const std::vector<uint8_t> in = probeColours();
    std::vector<uint8_t> engine(in.size()), fast(in.size());
    cmsDoTransform(t, in.data(), engine.data(), cmsUInt32Number(in.size() / 3));
    m.Apply(in.data(), fast.data(), int(in.size() / 3));
    for (size_t i = 0; i < in.size(); ++i)
        if (std::abs(int(engine[i]) - int(fast[i])) > 1) return false;
    return true;
}

// A source whose every lattice colour and grey comes out within one step
// is the display's own space (an sRGB profile by another name): its
// pictures are left byte for byte as decoded.
bool movesColours(cmsHTRANSFORM t)
{
    const std::vector<uint8_t> in = probeColours();
    std::vector<uint8_t> out(in.size());
    cmsDoTransform(t, in.data(), out.data(), cmsUInt32Number(in.size() / 3));
    for (size_t i = 0; i < in.size(); ++i)
        if (std::abs(int(in[i]) - int(out[i])) > 1) return true;
    return false;
}

std::shared_ptr<Transform> transformFor(const EmbeddedColour& colour)
{
    Cache& c = cache();
    const QByteArray key = keyOf(colour);
    const std::lock_guard guard(c.lock);
    if (auto found = c.transforms.value(key)) return found;
    auto made = std::make_shared<Transform>();
    cmsHPROFILE source = sourceProfile(colour);
    cmsHPROFILE display = c.display.isEmpty()
                              ? cmsCreate_sRGBProfile()
                              : cmsOpenProfileFromMem(c.display.constData(), cmsUInt32Number(c.display.size()));
    if (source && display) {
        // Shared by the decoding threads: no one-pixel cache inside.
        made->handle = cmsCreateTransform(source, TYPE_BGR_8, display, TYPE_BGR_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
        if (made->handle && !movesColours(made->handle)) {
            cmsDeleteTransform(made->handle);
            made->handle = nullptr;
        }
        if (made->handle && c.display.isEmpty()) {
            made->fast = matrixShaper(source, display);
            if (made->fast && !agrees(*made->fast, made->handle)) made->fast.reset();
        }
    }
    if (source) cmsCloseProfile(source);
    if (display) cmsCloseProfile(display);
    if (c.transforms.size() >= 32) c.transforms.clear();  // a folder of many profiles
    c.transforms.insert(key, made);
    return made;
}

void transformRows(const Transform& t, Dib& picture, int from, int to)
{
    if (from >= to) return;
    if (t.fast) {
        for (int y = from; y < to; ++y) t.fast->Apply(picture.Row(y), picture.Row(y), picture.Width());
        return;
    }
    const cmsUInt32Number stride = cmsUInt32Number(picture.Stride());
    cmsDoTransformLineStride(t.handle, picture.Row(from), picture.Row(from), cmsUInt32Number(picture.Width()),
                             cmsUInt32Number(to - from), stride, stride, 0, 0);
}

// The way back from a display profile that is not sRGB; a transform
// without a handle when there is none.
std::shared_ptr<Transform> displayToSrgb()
{
    Cache& c = cache();
    const std::lock_guard guard(c.lock);
    if (c.displayToSrgb) return c.displayToSrgb;
    c.displayToSrgb = std::make_shared<Transform>();
    if (c.display.isEmpty()) return c.displayToSrgb;
    cmsHPROFILE display = cmsOpenProfileFromMem(c.display.constData(), cmsUInt32Number(c.display.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    if (display && srgb && cmsGetColorSpace(display) == cmsSigRgbData)
        c.displayToSrgb->handle =
            cmsCreateTransform(display, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (display) cmsCloseProfile(display);
    if (srgb) cmsCloseProfile(srgb);
    return c.displayToSrgb;
}

}  // namespace

void SetEnabled(bool on) { enabled = on; }

bool Enabled() { return enabled; }

void SetDisplayProfile(const QByteArray& icc)
{
    Cache& c = cache();
    const std::lock_guard guard(c.lock);
    if (c.display == icc) return;
    c.display = icc;
    c.transforms.clear();
    c.displayToSrgb.reset();
    ++generation;
}

quint32 Generation() { return enabled ? generation.load() : 0; }

bool Convert(const EmbeddedColour& colour, Dib& picture)
{
    if (!colour.Declared() || picture.IsEmpty()) return false;
    const std::shared_ptr<Transform> t = transformFor(colour);
    if (!t->handle) return false;
    // Both cores for a camera photo; a thumbnail-sized one is not worth a thread.
    const int height = picture.Height(), half = height / 2;
    if (qint64(picture.Width()) * height < 1'000'000) {
        transformRows(*t, picture, 0, height);
        return true;
    }
    std::thread second([&] { transformRows(*t, picture, half, height); });
    transformRows(*t, picture, 0, half);
    second.join();
    return true;
}

bool ToDisplay(const QString& path, Dib& picture)
{
    if (!enabled) return false;
    return Convert(EmbeddedColours::Of(path), picture);
}

bool ToSrgbForSaving(const QString& path, Dib& picture, const QRect& area)
{
    const QRect whole(0, 0, picture.Width(), picture.Height());
    const QRect inside = area.isNull() ? whole : area & whole;
    if (!enabled || inside.isEmpty()) return false;
    const std::shared_ptr<Transform> back = displayToSrgb();
    if (!back->handle) return false;  // the display is sRGB
    const EmbeddedColour colour = EmbeddedColours::Of(path);
    if (!colour.Declared() || !transformFor(colour)->handle) return false;
    const cmsUInt32Number stride = cmsUInt32Number(picture.Stride());
    uint8_t* first = picture.Row(inside.top()) + size_t(inside.left()) * 3;
    cmsDoTransformLineStride(back->handle, first, first, cmsUInt32Number(inside.width()),
                             cmsUInt32Number(inside.height()), stride, stride, 0, 0);
    return true;
}

}  // namespace ColourManagement
