/*
 * Builds and reads single pixels of 24-bit Dib test pictures. Each pixel is three bytes at x * 3
 * in its row, stored blue, green, red.
 */
#pragma once
// Small helpers to craft and read 24-bit test pictures.

#include "platform/Dib.h"

#include <array>
#include <ostream>

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(const Dib& dib, int x, int y)
{
    const uint8_t* p = dib.Row(y) + x * 3;
    // The bytes are reversed here because Rgb lists red first.
    return {p[2], p[1], p[0]};
}

inline void SetPixel(Dib& dib, int x, int y, Rgb c)
{
    uint8_t* p = dib.Row(y) + x * 3;
    p[0] = uint8_t(c.b);
    p[1] = uint8_t(c.g);
    p[2] = uint8_t(c.r);
}

inline Rgb Grey(int v) { return {v, v, v}; }
