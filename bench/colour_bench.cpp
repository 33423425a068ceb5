// Colour management on a 24-megapixel photo, against libjpeg's plain decode
// of the same file, measured alternately in one run (medians):
//   (a) libjpeg plain full-size decode (the baseline)
//   (b) the photo decoded for the view, untagged  (no conversion: its cost is
//       reading the file's head for a declaration)
//   (c) the same photo with an Adobe RGB profile decoded for the view
//   (d) the conversion alone of the decoded picture  target <= 0.25 a
//   (e) the integer matrix-shaper on one core, per vector path the
//       processor has (Adobe RGB-like curves and matrix): what the two
//       cores of (d) share, free of the other core's load
//
//   colour_bench [width height rounds]   (default 6000 4000 7)

#include "BenchSupport.h"
#include "decode/ColourManagement.h"
#include "decode/Decoders.h"
#include "decode/EmbeddedColour.h"
#include "decode/MatrixShaper.h"

#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

// Gamma 2.2 curves into a matrix near Adobe RGB's to sRGB, and the sRGB curve out.
MatrixShaper AdobeLikeShaper()
{
    MatrixShaper m;
    for (auto& curve : m.linear)
        for (int v = 0; v < 256; ++v) curve[size_t(v)] = int32_t(std::lround(std::pow(v / 255.0, 2.2) * (MatrixShaper::One - 1)));
    m.matrix = {{{22900, -6500, 0}, {0, 16384, 0}, {0, -1000, 17400}}};
    for (int v = 0; v < MatrixShaper::One; ++v) {
        const double linear = v / double(MatrixShaper::One - 1);
        const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
        m.encode[size_t(v)] = uint8_t(std::lround(encoded * 255));
    }
    m.Prepare();
    return m;
}

// The file with the profile in one APP2 segment after its start marker.
bool TagWithProfile(const QString& from, const QString& to, const QByteArray& icc)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = WithIccProfile(in.readAll(), icc);
    QFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 7);
    QTemporaryDir dir;
    const QString plainPath = dir.filePath("plain.jpg"), taggedPath = dir.filePath("adobe.jpg");
    const QByteArray adobe = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    if (!WriteTestPhoto(plainPath, width, height) || !TagWithProfile(plainPath, taggedPath, adobe)) return 1;
    const QByteArray native = QFile::encodeName(plainPath);
    std::printf("photo: %d x %d, quality 90; Adobe RGB profile of %lld bytes\n", width, height,
                static_cast<long long>(adobe.size()));

    ColourManagement::SetEnabled(true);
    const EmbeddedColour declared = EmbeddedColours::Of(taggedPath);
    Dib decoded, scratch;
    if (!declared.Declared() || !DecodePhoto(plainPath, ".jpg", decoded)) return 1;
    std::vector<unsigned char> plainPixels;
    std::vector<double> a, b, c, d;
    for (int i = 0; i < rounds; ++i) {
        a.push_back(TimeMs([&] { PlainLibjpegDecode(native.constData(), plainPixels); }));
        b.push_back(TimeMs([&] { DecodePhoto(plainPath, ".jpg", scratch); }));
        c.push_back(TimeMs([&] { DecodePhoto(taggedPath, ".jpg", scratch); }));
        Dib copy = decoded;
        d.push_back(TimeMs([&] { ColourManagement::Convert(declared, copy); }));
    }
    const double base = Median(a);
    auto line = [&](const char* name, const std::vector<double>& t, const char* target) {
        std::printf("  %-44s %7.1f ms  ratio %5.3f  %s\n", name, Median(t), Median(t) / base, target);
    };
    std::printf("medians of %d rounds (the first conversion builds the transform; it is cached after)\n", rounds);
    line("(a) libjpeg plain decode", a, "");
    line("(b) decode for the view, untagged", b, "");
    line("(c) decode for the view, Adobe RGB", c, "");
    line("(d) the conversion alone", d, "(target <= 0.25)");

    const MatrixShaper shaper = AdobeLikeShaper();
    const char* names[] = {"scalar", "AVX2", "AVX-512"};
    for (MatrixShaper::Path path : shaper.Paths()) {
        std::vector<double> e, plain;
        for (int i = 0; i < rounds; ++i) {
            plain.push_back(TimeMs([&] { PlainLibjpegDecode(native.constData(), plainPixels); }));
            Dib copy = decoded;
            e.push_back(TimeMs([&] {
                for (int y = 0; y < copy.Height(); ++y) shaper.ApplyOn(path, copy.Row(y), copy.Row(y), copy.Width());
            }));
        }
        std::printf("  (e) one core, %-34s %7.1f ms  ratio %5.3f  (to a decode of the same rounds)\n", names[int(path)],
                    Median(e), Median(e) / Median(plain));
    }
    return 0;
}
