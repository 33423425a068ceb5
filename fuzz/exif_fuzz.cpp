// libFuzzer target of the Exif reader: any bytes, read once as a JPEG and
// once as a TIFF file. Built only with -DKUVOLIA_FUZZ=ON and clang.
#include "display/PhotoInfo.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString jpegName = QStringLiteral("fuzz.jpg");
    static const QString tiffName = QStringLiteral("fuzz.tif");
    ReadPhotoInfoData(bytes, jpegName);
    ReadPhotoInfoData(bytes, tiffName);
    return 0;
}
