#pragma once
// The picture an image plug-in hands back — a bitmap header (with palette)
// in one memory block and the rows in another — read as 24-bit B,G,R rows.
// The header is the plug-in's word only: every size in it is checked against
// the blocks' real sizes and the picture limit before a byte is read, so a
// header that lies is a read error, never a read outside the blocks.

#include "platform/Dib.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace SpiBitmap {

// Reads 1, 4 and 8-bit palette pictures, 16-bit (5-5-5 or bit fields),
// 24-bit and 32-bit (B,G,R,x or bit fields), bottom-up or top-down.
class Reader {
public:
    // False, with error (if given) saying why, for anything else or for a
    // header that does not fit its blocks. The blocks must outlive the reader.
    bool Open(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
              QString* error = nullptr);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Writes count rows from row first (0 = top) into dst, dstStride apart.
    void ReadRows(int first, int count, uint8_t* dst, size_t dstStride) const;
    // The stored rows when they already are a Dib's rows (24-bit,
    // top-down, padded alike), else null: they can be taken as they are.
    const uint8_t* DibRows() const;

private:
    void ConvertRow(const uint8_t* src, uint8_t* dst) const;

    const uint8_t* bits_ = nullptr;
    int width_ = 0, height_ = 0, bitCount_ = 0;
    bool bottomUp_ = true;
    size_t stride_ = 0;
    std::array<uint8_t, 256 * 3> palette_{};  // B,G,R; unlisted entries black
    uint32_t masks_[3] = {0, 0, 0};           // red, green, blue
};

// The whole picture into out; false, with out empty, when Open refuses.
bool ToDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
           Dib& out, QString* error = nullptr);

}  // namespace SpiBitmap
