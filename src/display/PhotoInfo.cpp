#include "display/PhotoInfo.h"

#include "decode/ExifReader.h"
#include "decode/ExifSource.h"
#include "decode/ExifTexts.h"
#include "decode/RawExif.h"
#include "folders/ExtensionList.h"

namespace {

enum class ExifKind { None, Jpeg, Tiff, Raf, Cr3, Rw2 };

ExifKind kindOf(const QString& fileName)
{
    const QString ext = ExtensionList::PhotoExtension(fileName.section(u'/', -1));
    if (ext == u".jpg" || ext == u".jpe" || ext == u".jpeg") return ExifKind::Jpeg;
    if (ext == u".tif" || ext == u".tiff") return ExifKind::Tiff;
    switch (RawExif::LayoutOf(ext)) {
    case RawExif::Layout::Tiff:
        return ExifKind::Tiff;
    case RawExif::Layout::Raf:
        return ExifKind::Raf;
    case RawExif::Layout::Cr3:
        return ExifKind::Cr3;
    case RawExif::Layout::Rw2:
        return ExifKind::Rw2;
    case RawExif::Layout::NotRaw:
        break;
    }
    return ExifKind::None;
}

// The TIFF header of a JPEG starts 12 bytes in, but only when an Exif APP1
// segment directly follows the start marker (a JFIF file's later Exif
// segment is not looked for). -1 = no Exif here, also for a file too short
// to hold one: whether such a file is a photo is the decoder's to say.
qint64 locateJpegExif(const ExifSource& file, int& blockLength)
{
    char start[12];
    if (!file.Read(0, 12, start)) return -1;
    const bool app1First = quint8(start[2]) == 0xFF && quint8(start[3]) == 0xE1;
    const bool exifHeader = QByteArrayView(start + 6, 6) == QByteArrayView("Exif\0\0", 6);
    if (!app1First || !exifHeader) return -1;
    blockLength = quint8(start[4]) << 8 | quint8(start[5]);
    return 12;
}

void takeTags(const ExifTags& tags, PhotoInfo& info)
{
    info.HasShootingDate = tags.HasDate;
    info.HidukeLbl = tags.Date;
    info.TimeLbl = tags.Time;
    info.CameraLbl = info.CameraHint = tags.Model + tags.Firmware;
    if (tags.HasMake) info.MakerLbl = info.MakerHint = u'(' + tags.Maker + u')';
    info.SatsueiLbl = tags.Aperture + tags.Exposure + tags.Iso;
    info.StrobeLbl = tags.Flash;
    info.SatsueiLbl2 = tags.Bias + tags.FocalLength + tags.Sharpness;
    info.Export.ExifOrientationPos = tags.OrientationPos;
    info.Export.ExifWidthPos = tags.WidthPos;
    info.Export.ExifHeightPos = tags.HeightPos;
}

}  // namespace

PhotoInfo ReadPhotoInfoFrom(const ExifSource& file, const QString& fileName)
{
    PhotoInfo info;
    info.FileSizeLbl = ExifTexts::FileSizeText(file.Size());
    qint64 base = -1;
    // A damaged block shows what was read before the damage; the photo is
    // still the decoder's to show or refuse.
    ExifTags tags;
    switch (kindOf(fileName)) {
    case ExifKind::None:
        return info;
    case ExifKind::Tiff:
        base = 0;
        break;
    case ExifKind::Jpeg:
        base = locateJpegExif(file, info.Export.ExifBlockLength);
        break;
    case ExifKind::Raf:
        base = RawExif::RafTiffBase(file);
        break;
    case ExifKind::Rw2:
        base = RawExif::Rw2TiffBase(file);
        if (base < 0) base = 0;  // no JPEG inside: the RW2's own IFDs
        break;
    case ExifKind::Cr3: {
        const RawExif::Cr3Blocks blocks = RawExif::Cr3TiffBases(file);
        if (blocks.ExifIfd >= 0) ExifReader::ReadExifIfdTags(file, blocks.ExifIfd, tags);
        base = blocks.Ifd0;
        break;
    }
    }
    if (base >= 0) ExifReader::ReadTags(file, base, tags);
    takeTags(tags, info);
    return info;
}

PhotoInfo ReadPhotoInfo(const QString& photoPath)
{
    const FileExifSource file(photoPath);
    if (!file.IsOpen()) {
        PhotoInfo info;
        info.Unreadable = true;
        return info;
    }
    return ReadPhotoInfoFrom(file, photoPath);
}

PhotoInfo ReadPhotoInfoData(QByteArrayView fileBytes, const QString& fileName)
{
    return ReadPhotoInfoFrom(MemoryExifSource(fileBytes), fileName);
}
