// Saving the displayed picture as JPEG against libjpeg's plain encode of the
// same picture at the same quality, measured alternately in one run (medians):
//   (a) libjpeg plain encode of the 800 x 600 view, quality 90 (baseline)
//   (b) export of the view: Exif header from the camera file, encode, write whole
//   (c) libjpeg plain encode of the whole photo at 100 % (baseline of d)
//   (d) whole zoomed photo export: canvas with colours and sharpness, encode, write
//   (e) b without the file write (header and encode into memory)
//   (f) d without the file write
// Targets: b <= 1.5 a, d <= 1.5 c. The write replaces the target through a
// temporary file that is synced to disk before the rename, so b and d carry
// the disk's sync time; e and f show the program's own share.
//
//   export_bench [width height rounds]   (default 6000 4000 5)

#include "BenchSupport.h"
#include "app/ViewerState.h"
#include "display/PhotoInfo.h"
#include "display/Render.h"
#include "display/Zoom.h"
#include "kvo/ExportImage.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// libjpeg with its defaults and only the quality set, into memory.
size_t PlainEncode(const Dib& picture, int quality, std::vector<unsigned char>& rgb)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = picture.Width();
    cinfo.image_height = picture.Height();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    rgb.resize(size_t(picture.Width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The caller's rows are B,G,R: the plain path turns them as any caller would.
        const uint8_t* row = picture.Row(int(cinfo.next_scanline));
        for (int x = 0; x < picture.Width(); ++x) {
            rgb[3 * x] = row[3 * x + 2];
            rgb[3 * x + 1] = row[3 * x + 1];
            rgb[3 * x + 2] = row[3 * x];
        }
        JSAMPROW rows[1] = {rgb.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return size;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 5);
    const int quality = ExportImage::JpegQuality(8);

    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.jpg");
    if (!WriteTestPhoto(photo, width, height, 90, ExifBuilder::Camera().App1Payload())) return 1;
    const PhotoInfo info = ReadPhotoInfo(photo);

    ViewerState state;
    DisplayState display;
    state.DisplayedPhoto = "photo.jpg";
    state.GlobalSharpness = 12;
    if (!JpegCodec::Decode(photo, state.SourceImage)) return 1;
    Dib view(800, 600);
    RenderView(state, display, view);
    state.ZoomScale = 1.0;
    state.ZoomPercent = 100;
    std::printf("photo %d x %d, view 800 x 600, quality %d, Exif block %d bytes\n", width, height, quality,
                info.Export.ExifBlockLength);

    std::vector<unsigned char> rgb;
    Dib whole;
    auto exportView = [&] {
        const QByteArray header = ExportImage::ExifHeaderFromFile(photo, info.Export, 800, 600);
        if (!ExportImage::WriteWhole(dir.filePath("view_s.jpg"), ExportImage::JpegFileBytes(view, quality, header)))
            std::exit(1);
    };
    auto exportWhole = [&] {
        if (!BuildWholeZoomedCanvas(state, whole)) std::exit(1);
        const QByteArray header = ExportImage::ExifHeaderFromFile(photo, info.Export, whole.Width(), whole.Height());
        const QByteArray bytes = ExportImage::SharpenedJpegFileBytes(whole, WholeZoomedSharpness(state), quality, header);
        if (!ExportImage::WriteWhole(dir.filePath("whole_s.jpg"), bytes))
            std::exit(1);
    };
    auto viewBytes = [&] {
        const QByteArray header = ExportImage::ExifHeaderFromFile(photo, info.Export, 800, 600);
        if (ExportImage::JpegFileBytes(view, quality, header).isEmpty()) std::exit(1);
    };
    auto wholeBytes = [&] {
        if (!BuildWholeZoomedCanvas(state, whole)) std::exit(1);
        const QByteArray header = ExportImage::ExifHeaderFromFile(photo, info.Export, whole.Width(), whole.Height());
        if (ExportImage::SharpenedJpegFileBytes(whole, WholeZoomedSharpness(state), quality, header).isEmpty())
            std::exit(1);
    };
    exportView();
    exportWhole();
    std::vector<double> a, b, c, d, e, f;
    for (int i = 0; i < rounds; ++i) {
        a.push_back(TimeMs([&] { PlainEncode(view, quality, rgb); }));
        b.push_back(TimeMs(exportView));
        c.push_back(TimeMs([&] { PlainEncode(state.SourceImage, quality, rgb); }));
        d.push_back(TimeMs(exportWhole));
        e.push_back(TimeMs(viewBytes));
        f.push_back(TimeMs(wholeBytes));
    }
    std::printf("medians of %d rounds\n", rounds);
    std::printf("  (a) libjpeg plain encode, view            %8.1f ms\n", Median(a));
    std::printf("  (b) export of the view with Exif          %8.1f ms  ratio b/a %5.3f (target <= 1.5)\n", Median(b),
                Median(b) / Median(a));
    std::printf("  (c) libjpeg plain encode, whole photo     %8.1f ms\n", Median(c));
    std::printf("  (d) whole zoomed photo export             %8.1f ms  ratio d/c %5.3f (target <= 1.5)\n", Median(d),
                Median(d) / Median(c));
    std::printf("  (e) export of the view, no file write     %8.1f ms  ratio e/a %5.3f\n", Median(e), Median(e) / Median(a));
    std::printf("  (f) whole photo export, no file write     %8.1f ms  ratio f/c %5.3f\n", Median(f), Median(f) / Median(c));
    return 0;
}
