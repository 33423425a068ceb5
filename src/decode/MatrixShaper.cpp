/*
 * Converts B,G,R pixels in three stages: each channel through its 256-entry curve to linear light,
 * then a 3x3 matrix scaled by One, then a rounded look-up in the 14-bit-indexed encoding table.
 * ApplyScalar is the reference that the vector routines match. ApplyOn runs the AVX-512 routine on
 * a multiple of 32 pixels, AVX2 on a multiple of 8 of what remains, and the scalar loop on the
 * rest, advancing both buffers by three bytes per finished pixel. Prepare must follow the filling
 * of the tables. It builds wide_ only when the tables suit 16-bit words, and an empty wide_ keeps
 * the AVX-512 path out of Paths and ApplyOn.
 */
#include "decode/MatrixShaper.h"

#include <algorithm>

#if defined(__x86_64__)
// Only on x86-64 are the vector routines declared and called. Elsewhere both feature checks return
// false and every pixel goes through ApplyScalar.
#define KUVOLIA_MATRIX_SHAPER_AVX2 1
#endif

void MatrixShaper::ApplyScalar(const uint8_t* in, uint8_t* out, int pixels) const
{
    const int32_t m00 = matrix[0][0], m01 = matrix[0][1], m02 = matrix[0][2];
    const int32_t m10 = matrix[1][0], m11 = matrix[1][1], m12 = matrix[1][2];
    const int32_t m20 = matrix[2][0], m21 = matrix[2][1], m22 = matrix[2][2];
    const int32_t *lr = linear[0].data(), *lg = linear[1].data(), *lb = linear[2].data();
    const uint8_t* enc = encode.data();
    // The sum is rounded by adding One/2 and shifting by 14, then clamped to 0..One-1. For
    // example, 100 * 16384 + 8192 gives 101, and negative sums give index 0.
    auto level = [enc](int32_t v) { return enc[std::clamp((v + One / 2) >> Bits, 0, One - 1)]; };
    for (int x = 0; x < pixels; ++x, in += 3, out += 3) {
        // Input bytes are B,G,R, so in[2] is red.
        const int32_t r = lr[in[2]], g = lg[in[1]], b = lb[in[0]];
        const uint8_t outR = level(m00 * r + m01 * g + m02 * b);
        const uint8_t outG = level(m10 * r + m11 * g + m12 * b);
        const uint8_t outB = level(m20 * r + m21 * g + m22 * b);
        // All three outputs are computed before any byte is stored, so in and out may be the same
        // buffer.
        out[0] = outB, out[1] = outG, out[2] = outR;
    }
}

#ifdef KUVOLIA_MATRIX_SHAPER_AVX2
// In MatrixShaperAvx2.cpp and MatrixShaperAvx512.cpp: the pixels each did,
// a multiple of its width.
int ApplyMatrixShaperAvx2(const int32_t (*matrix)[3], const int32_t* const linear[3], const uint8_t* encode, int bits,
                          const uint8_t* in, uint8_t* out, int pixels);
int ApplyMatrixShaperAvx512(const uint16_t* tables, const int32_t* pairs, int bits, const uint8_t* in, uint8_t* out,
                            int pixels);
#endif

namespace {

bool HasAvx2()
{
#ifdef KUVOLIA_MATRIX_SHAPER_AVX2
    // The processor is queried once, and the answer is kept in a static.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

bool HasAvx512()
{
#ifdef KUVOLIA_MATRIX_SHAPER_AVX2
    // The AVX-512 routine needs word permutes (BW) and byte permutes (VBMI).
    static const bool has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    return has;
#else
    return false;
#endif
}

// The AVX-512 routine multiplies 16-bit words, so every matrix coefficient must fit a signed word.
bool FitsWord(int32_t v) { return v >= -32768 && v <= 32767; }

// Two signed words in one dword, the first in the low half.
int32_t WordPair(int32_t first, int32_t second)
{
    // For example, WordPair(-1, 2) gives 0x0002FFFF.
    return int32_t(uint32_t(uint16_t(first)) | (uint32_t(uint16_t(second)) << 16));
}

}  // namespace

void MatrixShaper::Prepare()
{
    // wide_ is cleared first, so every early return below leaves the AVX-512 path off.
    wide_.clear();
    for (const auto& row : matrix)
        for (int32_t c : row)
            if (!FitsWord(c)) return;
    // The first linear value of each output level; the search for the
    // level of a sum gives the table's bytes only if they never fall.
    std::array<uint16_t, 256> first{};
    // Levels the encoding never reaches keep One. Sums are clamped below One, so the search never
    // climbs to those levels.
    first.fill(uint16_t(One));
    // first[l] becomes the smallest v with encode[v] >= l. With encode starting 0, 0, 1, this
    // gives first[0] = 0 and first[1] = 2.
    for (int v = 0, reached = 0; v < One; ++v) {
        if (v > 0 && encode[size_t(v)] < encode[size_t(v - 1)]) return;
        for (; reached <= encode[size_t(v)]; ++reached) first[size_t(reached)] = uint16_t(v);
    }
    std::vector<uint16_t> wide;
    for (const auto& curve : linear)
        for (int32_t v : curve) {
            // Curve values must lie in 0..One-1 to be stored as words and compared unsigned.
            if (v < 0 || v >= One) return;
            wide.push_back(uint16_t(v));
        }
    auto firstOf = [&](int level) { return level <= 255 ? first[size_t(level)] : uint16_t(One); };
    // For each bit from 128 down to 4, entry i holds the first linear value of level 8i + bit,
    // indexed by the level so far divided by 8. Levels above 255, such as 8 * 31 + 128 = 376, get
    // One.
    for (int bit = 128; bit >= 4; bit >>= 1)
        for (int i = 0; i < 32; ++i) wide.push_back(firstOf(8 * i + bit));
    // The last two steps are indexed by level / 4 and by level / 2, so they need 64 and 128
    // entries.
    for (int i = 0; i < 64; ++i) wide.push_back(firstOf(4 * i + 2));
    for (int i = 0; i < 128; ++i) wide.push_back(firstOf(2 * i + 1));
    wide_ = std::move(wide);
}

std::vector<MatrixShaper::Path> MatrixShaper::Paths() const
{
    // Scalar is always listed first, so back() is the fastest path allowed.
    std::vector<Path> paths{Path::Scalar};
    if (HasAvx2()) paths.push_back(Path::Avx2);
    if (HasAvx512() && !wide_.empty()) paths.push_back(Path::Avx512);
    return paths;
}

void MatrixShaper::Apply(const uint8_t* in, uint8_t* out, int pixels) const
{
    ApplyOn(Paths().back(), in, out, pixels);
}

void MatrixShaper::ApplyOn(Path fastest, const uint8_t* in, uint8_t* out, int pixels) const
{
    int done = 0;
#ifdef KUVOLIA_MATRIX_SHAPER_AVX2
    // The features and wide_ are checked again here, so a Path passed in that this machine or
    // these tables cannot run falls through to the next path.
    if (fastest == Path::Avx512 && HasAvx512() && !wide_.empty()) {
        // Each output channel gets an R,G word pair, then its B coefficient paired with One/2.
        // One/2 multiplies a constant 1 word, which adds the rounding.
        const int32_t pairs[6] = {WordPair(matrix[0][0], matrix[0][1]), WordPair(matrix[0][2], One / 2),
                                  WordPair(matrix[1][0], matrix[1][1]), WordPair(matrix[1][2], One / 2),
                                  WordPair(matrix[2][0], matrix[2][1]), WordPair(matrix[2][2], One / 2)};
        done = ApplyMatrixShaperAvx512(wide_.data(), pairs, Bits, in, out, pixels);
    }
    // The AVX2 routine takes what AVX-512 left. For 50 pixels, AVX-512 does 32, AVX2 does 16 of
    // the remaining 18, and the scalar loop does 2.
    if (fastest != Path::Scalar && HasAvx2()) {
        const int32_t rows[3][3] = {{matrix[0][0], matrix[0][1], matrix[0][2]},
                                    {matrix[1][0], matrix[1][1], matrix[1][2]},
                                    {matrix[2][0], matrix[2][1], matrix[2][2]}};
        const int32_t* const curves[3] = {linear[0].data(), linear[1].data(), linear[2].data()};
        const size_t skip = size_t(done) * 3;
        done += ApplyMatrixShaperAvx2(rows, curves, encode.data(), Bits, in + skip, out + skip, pixels - done);
    }
#endif
    // The scalar loop finishes every pixel not yet done, or all of them when no vector path ran.
    ApplyScalar(in + size_t(done) * 3, out + size_t(done) * 3, pixels - done);
}
