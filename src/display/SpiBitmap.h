#pragma once
// The picture an image plug-in hands back — a bitmap header (with palette)
// in one memory block and the rows in another — turned into a Dib. The
// header is the plug-in's word only: every size in it is checked against the
// blocks' real sizes and the picture limit before a byte is read, so a
// header that lies is a read error, never a read outside the blocks.

#include "platform/Dib.h"

#include <QString>
#include <cstddef>
#include <cstdint>

namespace SpiBitmap {

// Reads 1, 4 and 8-bit palette pictures, 16-bit (5-5-5 or bit fields),
// 24-bit and 32-bit (B,G,R,x or bit fields), bottom-up or top-down. Returns
// false, with out empty and error (if given) saying why, for anything else.
bool ToDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
           Dib& out, QString* error = nullptr);

}  // namespace SpiBitmap
