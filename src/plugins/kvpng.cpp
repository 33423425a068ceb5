// PNG image plug-in on libpng: every PNG kind (palette, grey, 16-bit,
// interlaced, transparency) comes out as 8-bit B,G,R over a white ground.
// Samples pass through as stored: a 16-bit file is scaled to 8 bits, not
// re-encoded as if its samples were linear light.
#include "plugins/PluginKit.h"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace {

const char* const info[] = {SPI_VERSION_IMAGE, "Kuvolia PNG plug-in (libpng " PNG_LIBPNG_VER_STRING ")",
                            "*.png", "PNG"};

void Silent(png_structp, png_const_charp) {}
void Stop(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct Reader {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    explicit Reader(const char* path)
    {
        file = std::fopen(path, "rb");
        if (file) png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Stop, Silent);
        if (png) info = png_create_info_struct(png);
    }
    ~Reader()
    {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
    bool Ready() const { return file && png && info; }
};

// Everything becomes 8-bit: B,G,R straight into the picture when there is
// no transparency, else R,G,B,A to be laid on white. Returns the channels.
int AskForEightBits(png_structp png, png_infop info)
{
    const int type = png_get_color_type(png, info);
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!alpha) png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return alpha ? 4 : 3;
}

// Rows not (yet) decoded: the grey a JPEG cut short shows below its end.
constexpr uint8_t Unread = 128;

// The picture being filled as the file's bytes arrive. The progressive
// reader hands over each row as soon as its data is in, so a file cut short
// or damaged after its header keeps every row that came before.
struct Progress {
    spi::Output24* picture = nullptr;
    std::vector<uint8_t> rgba;     // rows with alpha, laid on white at the end
    std::vector<png_bytep> rows;   // where row y goes; empty until the header is read
    size_t arrived = 0;            // rows handed over, of every pass
    int32_t failure = SPI_SUCCESS;
};

void HeaderRead(png_structp png, png_infop info)
{
    auto* p = static_cast<Progress*>(png_get_progressive_ptr(png));
    const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!spi::SizeAccepted(w, h)) p->failure = SPI_NO_MEMORY;
    const int channels = p->failure ? 0 : AskForEightBits(png, info);
    if (!p->failure && png_get_rowbytes(png, info) != size_t(w) * channels) p->failure = SPI_INTERNAL_ERROR;
    if (!p->failure && !p->picture->Make(int(w), int(h))) p->failure = SPI_NO_MEMORY;
    if (p->failure) png_error(png, "refused");
    std::vector<png_bytep> rows(h);
    if (channels == 3) {
        for (uint32_t y = 0; y < h; ++y) rows[y] = p->picture->Row(int(y));
        std::memset(rows[0], Unread, p->picture->Stride() * h);
    } else {
        p->rgba.assign(size_t(w) * h * 4, Unread);
        for (size_t i = 3; i < p->rgba.size(); i += 4) p->rgba[i] = 255;  // opaque grey
        for (uint32_t y = 0; y < h; ++y) rows[y] = &p->rgba[size_t(y) * w * 4];
    }
    p->rows = std::move(rows);
}

void RowRead(png_structp png, png_bytep row, png_uint_32 y, int)
{
    auto* p = static_cast<Progress*>(png_get_progressive_ptr(png));
    // Interlaced passes fill in a row in steps; combining keeps earlier ones.
    if (!row || y >= p->rows.size()) return;
    png_progressive_combine_row(png, p->rows[y], row);
    ++p->arrived;
}

// The objects longjmp may leave are made before setjmp.
bool Feed(Reader& r, Progress& progress, std::vector<uint8_t>& buffer)
{
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_progressive_read_fn(r.png, &progress, HeaderRead, RowRead, nullptr);
    buffer.resize(64 * 1024);
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), r.file)) > 0;)
        png_process_data(r.png, r.info, buffer.data(), n);
    return true;
}

int32_t Decode(Reader& r, spi::Output24& picture)
{
    Progress progress;
    progress.picture = &picture;
    std::vector<uint8_t> buffer;
    Feed(r, progress, buffer);
    if (progress.failure) return progress.failure;
    if (progress.arrived == 0) return SPI_BROKEN_DATA;  // cut or damaged before its first row
    if (!progress.rgba.empty())
        for (size_t y = 0; y < progress.rows.size(); ++y)
            spi::RgbaOnWhite(progress.rows[y], int(png_get_image_width(r.png, r.info)), picture.Row(int(y)));
    return SPI_SUCCESS;
}

}  // namespace

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    return spi::Info(infono, buf, buflen, info, int(std::size(info)));
}

int32_t IsSupported(const char*, const void* head)
{
    return spi::HeadStartsWith(head, "\x89PNG\r\n\x1a\n");
}

int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SpiPictureInfo* out)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    Reader r(buf);
    if (!r.Ready()) return SPI_READ_ERROR;
    if (setjmp(png_jmpbuf(r.png))) return SPI_BROKEN_DATA;
    png_init_io(r.png, r.file);
    png_read_info(r.png, r.info);
    return spi::PictureInfo(int(png_get_image_width(r.png, r.info)), int(png_get_image_height(r.png, r.info)), 24, out);
}

int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* bitmapInfo,
                   SpiHandle* bits, SpiProgressCallback, intptr_t)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    Reader r(buf);
    if (!r.Ready()) return SPI_READ_ERROR;
    spi::Output24 picture;
    const int32_t result = Decode(r, picture);
    return result == SPI_SUCCESS ? picture.HandOver(bitmapInfo, bits) : result;
}
