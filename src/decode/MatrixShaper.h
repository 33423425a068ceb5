#pragma once
// A matrix-shaper colour space into sRGB in integers: each channel through
// its curve to 14-bit linear light, the 3x3 matrix between the two spaces,
// and the sRGB curve back to 8 bits. Several times faster than the general
// engine for what nearly every photo carries; the caller uses it only where
// it agrees with that engine.

#include <array>
#include <cstdint>
#include <vector>

struct MatrixShaper {
    static constexpr int Bits = 14, One = 1 << Bits;
    std::array<std::array<int32_t, 256>, 3> linear{};  // R, G, B
    std::array<std::array<int32_t, 3>, 3> matrix{};    // sRGB linear from source linear, scaled by One
    // Padded by three bytes: the vector path reads four bytes at each index.
    std::vector<uint8_t> encode = std::vector<uint8_t>(One + 3);

    // B,G,R pixels in place or from one buffer to another; both paths give
    // the same bytes.
    void Apply(const uint8_t* in, uint8_t* out, int pixels) const;
    void ApplyScalar(const uint8_t* in, uint8_t* out, int pixels) const;
};
