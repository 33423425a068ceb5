#pragma once
// How the camera was held: the Orientation value (1..8) that cameras record
// in IFD0 of their Exif block, and what the display does with it. A photo
// with no rotation of its own starts turned (and, for the mirrored values,
// flipped) so that it shows upright.
//
// The Orientation is read from the first Exif APP1 segment before the image
// data, wherever it lies (after a JFIF header, after other APP segments).
// Anything that is not a plain SHORT of 1..8 inside the block reads as 1.

#include "platform/Dib.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

struct ViewerState;

namespace CameraOrientation {

inline constexpr uint16_t OrientationTag = 274;

// The Orientation of an APP1 payload that starts with "Exif\0\0"; 1 when it
// has none or a bad one.
int OfExifPayload(QByteArrayView payload);
// The Orientation of a JPEG file's bytes / of the file at path; 1 for a file
// that is no JPEG, has no Exif block, or a bad value.
int OfJpegData(QByteArrayView bytes);
int OfJpegFile(const QString& path);
// The Orientation the file records for the viewer to apply, whatever its
// format: a JPEG's Exif block, a WebP's EXIF chunk, a PNG's eXIf chunk or
// its XMP packet's tiff:Orientation. 1 for formats whose decoder turns the
// picture itself (TIFF, HEIF, JPEG XL, camera RAW) and for files without one.
int OfPhotoData(QByteArrayView bytes);
int OfPhotoFile(const QString& path);

// The display step of an Orientation: a horizontal flip of the decoded
// picture (2, 4, 5, 7), then a turn as the rotation codes (0, 1 right 90,
// 2 180, 255 left 90).
struct Transform {
    bool Mirror = false;
    uint8_t Rotation = 0;
};
Transform TransformOf(int orientation);

// Flips the picture left to right in place.
void MirrorHorizontally(Dib& picture);

// The turn the camera's orientation asks of the displayed photo: its
// Exif turn while the viewer follows the Exif orientation, else 0.
uint8_t CameraRotation(const ViewerState& state);

// Sets up SourceImage and the camera fields of the photo just decoded from
// path: reads its Orientation and, when the viewer follows it and the value
// is a mirrored one, flips SourceImage.
void TakeOrientationOf(ViewerState& state, const QString& path);
// The same for a photo whose Orientation was read, and the picture flipped
// when mirrored, where it was decoded (off the window's thread).
void TakeDecodedOrientation(ViewerState& state, int orientation, bool mirrored);
// Whether a photo of that Orientation is shown flipped under the setting.
bool MirroredFor(int orientation, bool followExif);

// After the setting changed: SourceImage is flipped or flipped back as the
// new setting wants, and a photo shown as the camera held it follows the
// new camera turn (a rotation of the photo's own stays).
void FollowSettingChange(ViewerState& state, bool followedBefore);

}  // namespace CameraOrientation
