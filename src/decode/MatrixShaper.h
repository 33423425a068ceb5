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
    // Padded by three bytes: the AVX2 path reads four bytes at each index.
    std::vector<uint8_t> encode = std::vector<uint8_t>(One + 3);

    // Derives the word tables of the AVX-512 path from the tables above;
    // call it once they are filled. Without it, or where the tables do not
    // fit words or the encoding ever falls, that path is not taken.
    void Prepare();

    enum class Path { Scalar, Avx2, Avx512 };
    // The paths this processor and these tables allow, fastest last.
    std::vector<Path> Paths() const;

    // B,G,R pixels in place or from one buffer to another; every path gives
    // the same bytes. Apply takes the fastest, each for as many pixels as
    // fill its width, the next for the rest.
    void Apply(const uint8_t* in, uint8_t* out, int pixels) const;
    void ApplyOn(Path fastest, const uint8_t* in, uint8_t* out, int pixels) const;
    void ApplyScalar(const uint8_t* in, uint8_t* out, int pixels) const;

private:
    std::vector<uint16_t> wide_;  // empty: no AVX-512 path for these tables
};
