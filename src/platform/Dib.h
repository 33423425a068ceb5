#pragma once
// A 24-bit bitmap: top-down rows of B,G,R bytes, each row padded to 4 bytes.
// Every picture of the pipeline (decoded photo, work images, thumbnails) is
// one of these; painting code wraps it as a QImage without copying.

#include "platform/PixelMemory.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class Dib {
public:
    // Largest picture any decoder may ask for (a 200-megapixel photo).
    static constexpr int64_t MaxPixels = 200'000'000;

    Dib() = default;
    Dib(int width, int height) { SetSize(width, height); }

    // Resizes; contents become black. Refuses (returns false, stays empty)
    // negative sizes and sizes above MaxPixels.
    bool SetSize(int width, int height);
    void Clear() { SetSize(0, 0); }
    // The same, leaving the pixels undefined (each row's padding is zero):
    // for a caller that writes every pixel before the picture is used.
    bool SetSizeToOverwrite(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    uint8_t* Bits() { return pixels_.data(); }
    const uint8_t* Bits() const { return pixels_.data(); }
    uint8_t* Row(int y) { return pixels_.data() + size_t(y) * stride_; }
    const uint8_t* Row(int y) const { return pixels_.data() + size_t(y) * stride_; }

    void Fill(uint8_t red, uint8_t green, uint8_t blue);
    // Fills the rectangle, clipped to the bitmap.
    void FillRect(int left, int top, int width, int height, uint8_t red, uint8_t green,
                  uint8_t blue);

    enum class CopyMode { Copy, And, Or };
    // Copies a width x height block of src at (sx, sy) to (dx, dy), clipped to both.
    void CopyRect(const Dib& src, int sx, int sy, int width, int height, int dx, int dy,
                  CopyMode mode = CopyMode::Copy);
    // Nearest-neighbour stretch of all of src into the given rectangle of this bitmap.
    void StretchFrom(const Dib& src, int dx, int dy, int dwidth, int dheight);

    // BMP files: reads uncompressed 24-bit, 32-bit and 8-bit palette files
    // (bottom-up or top-down); writes uncompressed 24-bit bottom-up.
    bool LoadBmp(const QString& path);
    bool LoadBmpData(const QByteArray& data);
    bool SaveBmp(const QString& path) const;
    QByteArray ToBmpData() const;

    bool operator==(const Dib& other) const;

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<uint8_t, PixelMemory::Allocator<uint8_t>> pixels_;
};
