// Writes the starting inputs of every fuzz target into <folder>/<target>/:
// the pictures and text files the tests build, in their usual variants.
#include "app/Settings.h"
#include "decode/JpegCodec.h"
#include "kvo/KvoFile.h"
#include "platform/Dib.h"
#include "platform/TextFile.h"
#include "support/PhotoFixtures.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// Set once by main from its only argument; every Put builds its path below it, so no Put may run
// before main has set it.
QString g_root;

// Creates <root>/<target> if it is missing and writes the whole array. A failed open or a short
// write ends the program with status 1, so a run either writes every seed or reports the first one
// it could not write.
void Put(const char* target, const char* name, const QByteArray& bytes)
{
    const QString folder = g_root + u'/' + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + u'/' + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
        std::exit(1);
    }
}

// Little-endian 16-bit value, low byte first; bits above 15 are dropped. Example: 0x1234 gives the
// bytes 34 12.
QByteArray Le16(uint32_t v) { return QByteArray(1, char(v)) + char(v >> 8); }
// Built from two Le16 halves, low half first: 0x00010008 gives 08 00 01 00.
QByteArray Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// An uncompressed RGB TIFF (Intel order) with the given number of strips.
QByteArray Tiff(int width, int height, int strips, uint16_t offsetType)
{
    // The IFD starts at 8, after the header; it holds a 2-byte count, four 12-byte entries and a
    // 4-byte next-IFD offset, so an out-of-line offset array starts at 8 + 2 + 48 + 4 = 62.
    const uint32_t entries = 4, arrayAt = 8 + 2 + entries * 12 + 4;
    const bool isShort = offsetType == 3;
    // An entry's value sits in the entry itself only if it fits in four bytes: up to two SHORT
    // offsets or one LONG. Tiff(5, 6, 3, 3) has three SHORTs (6 bytes) and Tiff(3, 7, 2, 4) two
    // LONGs (8 bytes), so both go out of line.
    const bool inlineOffsets = uint32_t(strips) <= (isShort ? 2u : 1u);
    // Integer division drops the rows past height / strips * strips. For Tiff(3, 7, 2, 4): 7 / 2 =
    // 3 rows of 3 * 3 bytes, 27 bytes a strip, and the seventh row is never written.
    const uint32_t stripBytes = uint32_t(height / strips * width * 3);
    // Pixel data follows the out-of-line array: for Tiff(5, 6, 3, 3) it starts at 62 + 3 * 2 = 68;
    // with inline offsets it starts at 62.
    const uint32_t dataAt = arrayAt + (inlineOffsets ? 0 : strips * (isShort ? 2 : 4));
    QByteArray offsets;
    for (int s = 0; s < strips; ++s)
        offsets += isShort ? Le16(dataAt + s * stripBytes) : Le32(dataAt + s * stripBytes);
    auto entry = [](uint16_t tag, uint16_t type, uint32_t count, const QByteArray& value) {
        // Tag, type, count, then the value padded with zeros or cut to exactly four bytes, so a
        // single SHORT leaves two zero bytes.
        return Le16(tag) + Le16(type) + Le32(count) + value.leftJustified(4, '\0', true);
    };
    // "II" marks Intel byte order and 42 the TIFF magic; the first IFD is at offset 8, right after
    // this header.
    QByteArray file = QByteArray("II*\0", 4) + Le32(8) + Le16(entries);
    // Width is written as a SHORT and height as a LONG; compression 1 is uncompressed. Tags go in
    // ascending order (256, 257, 259, 273), as TIFF readers expect.
    file += entry(256, 3, 1, Le16(width)) + entry(257, 4, 1, Le32(height));
    file += entry(259, 3, 1, Le16(1));
    // Out of line, the value field holds the array's offset, 62; the trailing Le32(0) ends the IFD
    // chain.
    file += entry(273, offsetType, strips, inlineOffsets ? offsets : Le32(arrayAt)) + Le32(0);
    if (!inlineOffsets) file += offsets;
    const Dib photo = SyntheticPhoto(width, height, 3);
    for (int y = 0; y < height / strips * strips; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = photo.Row(y) + x * 3;
            // The three bytes of each pixel are written in reverse order, p[2] first.
            file += QByteArray(1, char(p[2])) + char(p[1]) + char(p[0]);
        }
    return file;
}

// A BMP of another kind than our writer makes: 8-bit palette or 32-bit,
// bottom-up or top-down, Windows or OS/2 header.
QByteArray OtherBmp(int width, int height, int bits, bool topDown, bool os2)
{
    // The OS/2 header is 12 bytes with 16-bit size fields and 3-byte palette entries; the Windows
    // header is 40 bytes with 4-byte entries.
    const uint32_t infoSize = os2 ? 12 : 40;
    const int paletteStride = os2 ? 3 : 4;
    const uint32_t paletteBytes = bits == 8 ? 256 * paletteStride : 0;
    // Rows are padded to a multiple of 4 bytes: width 9 at 8 bits gives (72 + 31) / 32 * 4 = 12
    // bytes.
    const uint32_t rowBytes = uint32_t((width * bits + 31) / 32 * 4);
    // Pixels follow the 14-byte file header, the info header and the palette: for palette.bmp, 14
    // + 40 + 1024 = 1078.
    const uint32_t pixelAt = 14 + infoSize + paletteBytes;
    // "BM", the file size, one Le32(0) for the two reserved 16-bit fields, then the pixel offset.
    QByteArray file = QByteArray("BM") + Le32(pixelAt + rowBytes * height) + Le32(0) + Le32(pixelAt);
    if (os2) {
        file += Le32(infoSize) + Le16(width) + Le16(height) + Le16(1) + Le16(bits);
    } else {
        // A negative height marks top-down rows; uint32_t(-height) stores it in two's complement.
        // The colour count is 256 only for the 8-bit palette.
        file += Le32(infoSize) + Le32(width) + Le32(topDown ? uint32_t(-height) : height) + Le16(1) +
                Le16(bits) + Le32(0) + Le32(rowBytes * height) + Le32(3780) + Le32(3780) +
                Le32(bits == 8 ? 256 : 0) + Le32(0);
    }
    for (int i = 0; i < 256 && bits == 8; ++i)
        file += QByteArray(1, char(i)) + char(255 - i) + char(i / 2) + QByteArray(paletteStride - 3, '\0');
    for (int y = 0; y < height; ++y) {
        QByteArray row;
        for (int x = 0; x < width; ++x)
            row += bits == 8 ? QByteArray(1, char(x * 7 + y)) : QByteArray(bits / 8, char(x ^ y));
        // leftJustified pads each row with zeros to rowBytes; without its truncate flag it never
        // shortens a row.
        file += row.leftJustified(rowBytes, '\0');
    }
    return file;
}

// JPEG variants our encoder does not make: grayscale, progressive, CMYK
// (Adobe, inverted), and restart markers.
QByteArray LibjpegVariant(int width, int height, J_COLOR_SPACE space, int components,
                          bool progressive, int restartRows)
{
    // jpeg_std_error installs libjpeg's default handler, which prints and exits the process on a
    // fatal error, so no error is returned from here.
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output itself and sets buffer and size when compression finishes; the
    // buffer is released with free below.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = components;
    c.in_color_space = space;
    // jpeg_set_defaults reads in_color_space, so it must follow it; for JCS_CMYK libjpeg also
    // writes an Adobe marker.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 80, TRUE);
    // 1 puts a restart marker after every MCU row; 0 writes none.
    c.restart_in_rows = restartRows;
    // Must come after jpeg_set_defaults and before jpeg_start_compress; it replaces the baseline
    // scan with a progressive scan script.
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * components);
    while (c.next_scanline < c.image_height) {
        // A ramp that changes along the row and down the image, wrapped to 8 bits by JSAMPLE, so
        // blocks differ from each other.
        for (size_t i = 0; i < row.size(); ++i) row[i] = JSAMPLE(i * 5 + c.next_scanline * 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    // The bytes are copied out before the buffer is freed.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return bytes;
}

// Gives each JPEG target the same eight files: plain, Exif (Intel and Motorola order) and large
// from the program's own encoder, the other four straight from libjpeg.
void JpegSeeds(const char* target)
{
    const Dib photo = SyntheticPhoto(48, 32, 5);
    Put(target, "plain.jpg", JpegCodec::Encode(photo, 75));
    Put(target, "exif_ii.jpg", JpegCodec::Encode(photo, 50, ExifBuilder::Camera().App1Payload()));
    Put(target, "exif_mm.jpg",
        JpegCodec::Encode(SyntheticPhoto(16, 24, 2), 90,
                          ExifBuilder::Camera(ExifBuilder::Order::Motorola, 6).App1Payload()));
    Put(target, "large.jpg", JpegCodec::Encode(SyntheticPhoto(400, 300, 1), 30));
    Put(target, "gray.jpg", LibjpegVariant(40, 24, JCS_GRAYSCALE, 1, false, 0));
    Put(target, "progressive.jpg", LibjpegVariant(40, 24, JCS_RGB, 3, true, 0));
    Put(target, "cmyk.jpg", LibjpegVariant(24, 16, JCS_CMYK, 4, false, 0));
    Put(target, "restart.jpg", LibjpegVariant(32, 32, JCS_RGB, 3, false, 1));
}

// Each line, the last one too, ends in CR LF, and the text is encoded as CP932.
QByteArray Text(const QStringList& lines)
{
    return TextFile::EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}


// Archives as cameras, Windows and strangers make them: nested folders,
// CP932 names without the UTF-8 flag, a name that climbs, a link.
void PutZips()
{
    // WriteZip needs a path: each archive is written here, read back into its seed, and the folder
    // is removed when scratch leaves scope.
    QTemporaryDir scratch;
    const QByteArray jpeg = JpegCodec::Encode(SyntheticPhoto(16, 12, 2), 60);
    // The cp932 name is given as raw bytes; in the link member the content is the link's target
    // and the third field marks it as a link.
    const std::vector<std::pair<const char*, std::vector<ZipMember>>> zips = {
        {"photos.zip", {{"DCIM/", {}}, {"DCIM/IMG_0001.JPG", jpeg}, {"DCIM/IMG_0001.kvo", "1\r\n"}}},
        {"cp932.zip", {{QByteArray("\x97\xb7\x8d\x73/\x8e\xca\x90\x5e.jpg"), jpeg}}},
        {"climbing.zip", {{"../evil.jpg", jpeg}, {"a\\..\\..\\b.jpg", jpeg}, {"/abs.jpg", jpeg}}},
        {"link.zip", {{"link.jpg", "/etc/passwd", true}, {"ok.jpg", jpeg}}},
    };
    for (const auto& [name, members] : zips) {
        const QString path = scratch.filePath(QLatin1String(name));
        if (!WriteZip(path, members)) {
            std::fprintf(stderr, "cannot make %s\n", name);
            std::exit(1);
        }
        Put("zip_fuzz", name, ReadAll(path));
    }
}

}  // namespace

// A plug-in's bitmap as the plug-in bitmap target reads it: the header
// block's length, the header (with colour table) and the rows.
QByteArray PluginBitmap(int width, int height, uint16_t bits, uint32_t compression, const QByteArray& table)
{
    // A 40-byte Windows header: size, width, height, 1 plane, bits, compression, three zero
    // fields, the colour count (table bytes / 4) and 0. Negative sizes keep their two's complement
    // bits.
    QByteArray info = Le32(40) + Le32(uint32_t(width)) + Le32(uint32_t(height)) + Le16(1) + Le16(bits) +
                      Le32(compression) + Le32(0) + Le32(0) + Le32(0) + Le32(uint32_t(table.size() / 4)) + Le32(0);
    // With compression 3 the table holds bit masks, so the colour count and the field after it
    // (bytes 32 to 39) become zeros.
    if (compression == 3) info = info.left(32) + Le32(0) + Le32(0);  // fields need no colour count
    info += table;
    // The stride uses the absolute width: palette1 (width 9, 1 bit) gives (9 + 31) / 32 * 4 = 4
    // bytes.
    const int stride = (std::abs(width) * bits + 31) / 32 * 4;
    QByteArray rows(stride * std::abs(height), '\0');
    for (qsizetype i = 0; i < rows.size(); ++i) rows[i] = char(i * 37);
    // The 16-bit length tells the target where the header ends: rgb24 gives 40, then 3 rows of 16
    // bytes.
    return Le16(uint32_t(info.size())) + info + rows;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    // argv holds the locale's encoding, hence fromLocal8Bit.
    g_root = QString::fromLocal8Bit(argv[1]);

    // One LONG offset inline, three SHORTs out of line, two LONGs out of line.
    Put("tiff_fuzz", "one_strip.tif", Tiff(6, 4, 1, 4));
    Put("tiff_fuzz", "short_strips.tif", Tiff(5, 6, 3, 3));
    Put("tiff_fuzz", "long_strips.tif", Tiff(3, 7, 2, 4));

    Put("spibitmap_fuzz", "rgb24.bin", PluginBitmap(5, 3, 24, 0, {}));
    Put("spibitmap_fuzz", "top_down32.bin", PluginBitmap(4, -2, 32, 0, {}));
    Put("spibitmap_fuzz", "palette8.bin", PluginBitmap(3, 3, 8, 0, Le32(0xFF0000) + Le32(0xFF00) + Le32(0xFF)));
    Put("spibitmap_fuzz", "palette1.bin", PluginBitmap(9, 2, 1, 0, Le32(0) + Le32(0xFFFFFF)));
    Put("spibitmap_fuzz", "fields16.bin", PluginBitmap(3, 2, 16, 3, Le32(0xF800) + Le32(0x07E0) + Le32(0x1F)));

    // The three favourites files, joined at FF 00 as the target cuts them.
    const QByteArray cut("\xff\x00", 2);
    // Folder names, then keys with backslash separators, then full paths, in the order the target
    // cuts them.
    Put("favorites_fuzz", "folders.bin",
        Text({QStringLiteral("旅行"), QStringLiteral("家族"), QStringLiteral("旅行\\夏")}) + cut +
            Text({QStringLiteral("IMG_0001.JPG"), QStringLiteral("旅行\\IMG_0002.JPG"),
                  QStringLiteral("旅行\\夏\\海.jpg"), QStringLiteral("家族\\IMG_0004_JPG-001.kvo")}) +
            cut +
            Text({QStringLiteral("/home/user/写真/IMG_0001.JPG"), QStringLiteral("/home/user/写真/IMG_0002.JPG"),
                  QStringLiteral("/media/card/DCIM/海.jpg"), QStringLiteral("/home/user/写真/IMG_0004_JPG-001.kvo")}));
    // Two keys but only one path, so the second and third files differ in length.
    Put("favorites_fuzz", "unpaired.bin",
        Text({QStringLiteral("a"), QStringLiteral("a\\b")}) + cut + Text({QStringLiteral("a\\x.jpg"), QStringLiteral("y.jpg")}) +
            cut + Text({QStringLiteral("/p/x.jpg")}));

    // Text files as they come: CP932 with CR LF, UTF-8, and a mix of line ends.
    Put("text_fuzz", "cp932.txt", Text({QStringLiteral("旅行\\ｱｲｳ写真.jpg"), QString(), QStringLiteral("表示")}));
    Put("text_fuzz", "utf8.txt", QStringLiteral("写真\r\n€ café\n\nend").toUtf8());
    // Lone CR, CR LF, LF and non-ASCII bytes, ending in a CR with no LF.
    Put("text_fuzz", "line_ends.txt", QByteArray("a\rb\r\n\r\nc\n\x82\xa0\x95\x5c\r"));
    // Favourite keys: folders whose codes end in 5C, a second code of 纊, the root.
    Put("text_fuzz", "keys.txt", QByteArray("\x83\x5c\\\x95\x5c.jpg\r\n\xed\x40\\a.jpg\r\n\xfa\x5c\\b.jpg\r\n"
                                            "\\root.jpg\r\n\x83\x5c\\sub\\c.jpg\r\n\x83\x5c\\\r\n"));

    // own.bmp comes from the Dib writer; the others cover palette and OS/2 headers, 32-bit
    // top-down and 24-bit OS/2.
    Put("bmp_fuzz", "own.bmp", SyntheticPhoto(7, 5, 1).ToBmpData());
    Put("bmp_fuzz", "palette.bmp", OtherBmp(9, 4, 8, false, false));
    Put("bmp_fuzz", "palette_os2.bmp", OtherBmp(5, 3, 8, false, true));
    Put("bmp_fuzz", "top_down_32.bmp", OtherBmp(6, 3, 32, true, false));
    Put("bmp_fuzz", "rgb_os2.bmp", OtherBmp(3, 2, 24, false, true));

    JpegSeeds("jpeg_fuzz");
    JpegSeeds("jpeg_thumb_fuzz");

    Put("thumbcache_fuzz", "thumbnail.bmp", SyntheticPhoto(80, 60, 9).ToBmpData());
    Put("thumbcache_fuzz", "thumbnail_32.bmp", OtherBmp(80, 60, 32, true, false));

    // A state with comment, rotation, zoom, brightness, contrast, effect and fixed comment all
    // set; plain.kvo writes a default KvoState.
    KvoState zoomed;
    zoomed.Comment = QStringLiteral("富士山と湖 view");
    zoomed.Rotation = 255;
    zoomed.ZoomActive = true;
    zoomed.ZoomRatio = 1.25;
    zoomed.ZoomFocusX = 120;
    zoomed.ZoomFocusY = 80;
    zoomed.Brightness = -20;
    zoomed.Contrast = 300;
    zoomed.Effect = 2;
    zoomed.FixedComment = 3;
    Put("kvo_fuzz", "zoomed.kvo", Text(KvoLines(zoomed)));
    Put("kvo_fuzz", "plain.kvo", Text(KvoLines(KvoState())));

    PutZips();

    // A default Settings for the first-run file, then one with a folder path, a camera name and
    // StripDirection -1 set.
    Settings settings;
    Put("settings_fuzz", "first_run.dat", Text(SettingsFile::ToLines(settings)));
    settings.PhotoFolderPath[1] = QStringLiteral("/home/user/写真");
    settings.CameraName[2] = QStringLiteral("KV-2400");
    settings.StripDirection = -1;
    Put("settings_fuzz", "edited.dat", Text(SettingsFile::ToLines(settings)));
    return 0;
}
