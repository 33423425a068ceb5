// libFuzzer target of what a photo file declares about itself before its
// picture is decoded: the colour space (whose ICC profile then goes to
// LittleCMS, untrusted) and the camera's orientation of JPEG, PNG and WebP
// files. Built only with -DKUVOLIA_FUZZ=ON and clang.
#include "decode/ColourManagement.h"
#include "decode/EmbeddedColour.h"
#include "display/CameraOrientation.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int orientation = CameraOrientation::OfPhotoData(bytes);
    if (orientation < 1 || orientation > 8) std::abort();
    const EmbeddedColour colour = EmbeddedColours::OfData(bytes);
    if (colour.Declared()) {
        Dib picture(7, 5);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width() * 3; ++x) picture.Row(y)[x] = uint8_t(x * 37 + y * 11);
        ColourManagement::Convert(colour, picture);
    }
    return 0;
}
