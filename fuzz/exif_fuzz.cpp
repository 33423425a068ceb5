// libFuzzer target of the Exif readers: any bytes, read as a JPEG, a TIFF
// file, a Fujifilm RAF, a Canon CR3 and a Panasonic RW2 by the information
// panel's reader,
// and walked for the camera's orientation as a JPEG and as a bare APP1
// payload. Built only with -DKUVOLIA_FUZZ=ON and clang.
#include "display/CameraOrientation.h"
#include "display/PhotoInfo.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString jpegName = QStringLiteral("fuzz.jpg");
    static const QString tiffName = QStringLiteral("fuzz.tif");
    static const QString rafName = QStringLiteral("fuzz.raf"), cr3Name = QStringLiteral("fuzz.cr3");
    static const QString rw2Name = QStringLiteral("fuzz.rw2");
    for (const QString* name : {&jpegName, &tiffName, &rafName, &cr3Name, &rw2Name}) ReadPhotoInfoData(bytes, *name);
    // Whatever the bytes, the orientation is one of the eight values.
    for (const int orientation :
         {CameraOrientation::OfJpegData(bytes), CameraOrientation::OfExifPayload(bytes)})
        if (orientation < 1 || orientation > 8) std::abort();
    return 0;
}
