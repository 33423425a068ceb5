#include "decode/ColourManagement.h"

#include <QCryptographicHash>
#include <QHash>

#include <atomic>
#include <cmath>
#include <lcms2.h>
#include <memory>
#include <mutex>
#include <thread>

namespace ColourManagement {
namespace {

std::atomic<bool> enabled{true};
std::atomic<quint32> generation{1};

struct Transform {
    cmsHTRANSFORM handle = nullptr;  // null: the source is the display's space
    ~Transform()
    {
        if (handle) cmsDeleteTransform(handle);
    }
};

struct Cache {
    std::mutex lock;
    QByteArray display;  // the display profile, empty for sRGB
    QHash<QByteArray, std::shared_ptr<Transform>> transforms;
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

// A source whose every lattice colour and grey comes out within one step
// is the display's own space (an sRGB profile by another name): its
// pictures are left byte for byte as decoded.
bool movesColours(cmsHTRANSFORM t)
{
    std::vector<uint8_t> in;
    for (int b = 0; b <= 256; b += 32)
        for (int g = 0; g <= 256; g += 32)
            for (int r = 0; r <= 256; r += 32) in.insert(in.end(), {uint8_t(std::min(b, 255)), uint8_t(std::min(g, 255)), uint8_t(std::min(r, 255))});
    for (int v = 0; v < 256; ++v) in.insert(in.end(), {uint8_t(v), uint8_t(v), uint8_t(v)});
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
    }
    if (source) cmsCloseProfile(source);
    if (display) cmsCloseProfile(display);
    if (c.transforms.size() >= 32) c.transforms.clear();  // a folder of many profiles
    c.transforms.insert(key, made);
    return made;
}

void transformRows(cmsHTRANSFORM t, Dib& picture, int from, int to)
{
    if (from >= to) return;
    const cmsUInt32Number stride = cmsUInt32Number(picture.Stride());
    cmsDoTransformLineStride(t, picture.Row(from), picture.Row(from), cmsUInt32Number(picture.Width()),
                             cmsUInt32Number(to - from), stride, stride, 0, 0);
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
        transformRows(t->handle, picture, 0, height);
        return true;
    }
    std::thread second([&] { transformRows(t->handle, picture, half, height); });
    transformRows(t->handle, picture, 0, half);
    second.join();
    return true;
}

bool ToDisplay(const QString& path, Dib& picture)
{
    if (!enabled) return false;
    return Convert(EmbeddedColours::Of(path), picture);
}

}  // namespace ColourManagement
