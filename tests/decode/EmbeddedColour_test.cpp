// Reading the colour space a photo file declares, from a file on disk.
#include "decode/EmbeddedColour.h"

#include "decode/JpegCodec.h"
#include "platform/NativeNames.h"
#include "support/Fixtures.h"
#include "support/NativeFile.h"
#include "support/PhotoFixtures.h"

#include <QColorSpace>
#include <gtest/gtest.h>

// A card's CP932 file name is no UTF-8: the declaration is read all the same.
TEST(EmbeddedColourFile, AFileNamedInCp932BytesIsRead)
{
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const QByteArray jpeg = WithIccProfile(JpegCodec::Encode(SyntheticPhoto(32, 24), 85), p3);
    TempFolder folder;
    const QByteArray native = WriteNativeFile(folder.path(), CameraCp932Stem + ".jpg", jpeg);
    ASSERT_FALSE(native.isEmpty());
    const NativeFileRemover remover(native);
    EXPECT_EQ(EmbeddedColours::Of(NameFromNative(native)).Icc, p3);
    EXPECT_EQ(EmbeddedColours::Of(folder.write("plain.jpg", jpeg)).Icc, p3);
}
