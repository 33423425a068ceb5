#include "decode/MatrixShaper.h"

#include <algorithm>

#if defined(__x86_64__)
#define KUVOLIA_MATRIX_SHAPER_AVX2 1
#endif

void MatrixShaper::ApplyScalar(const uint8_t* in, uint8_t* out, int pixels) const
{
    const int32_t m00 = matrix[0][0], m01 = matrix[0][1], m02 = matrix[0][2];
    const int32_t m10 = matrix[1][0], m11 = matrix[1][1], m12 = matrix[1][2];
    const int32_t m20 = matrix[2][0], m21 = matrix[2][1], m22 = matrix[2][2];
    const int32_t *lr = linear[0].data(), *lg = linear[1].data(), *lb = linear[2].data();
    const uint8_t* enc = encode.data();
    auto level = [enc](int32_t v) { return enc[std::clamp((v + One / 2) >> Bits, 0, One - 1)]; };
    for (int x = 0; x < pixels; ++x, in += 3, out += 3) {
        const int32_t r = lr[in[2]], g = lg[in[1]], b = lb[in[0]];
        const uint8_t outR = level(m00 * r + m01 * g + m02 * b);
        const uint8_t outG = level(m10 * r + m11 * g + m12 * b);
        const uint8_t outB = level(m20 * r + m21 * g + m22 * b);
        out[0] = outB, out[1] = outG, out[2] = outR;
    }
}

#ifdef KUVOLIA_MATRIX_SHAPER_AVX2
// In MatrixShaperAvx2.cpp: the pixels it did, a multiple of eight.
int ApplyMatrixShaperAvx2(const int32_t (*matrix)[3], const int32_t* const linear[3], const uint8_t* encode, int bits,
                          const uint8_t* in, uint8_t* out, int pixels);

namespace {

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

}  // namespace
#endif

void MatrixShaper::Apply(const uint8_t* in, uint8_t* out, int pixels) const
{
    int done = 0;
#ifdef KUVOLIA_MATRIX_SHAPER_AVX2
    if (HasAvx2()) {
        const int32_t rows[3][3] = {{matrix[0][0], matrix[0][1], matrix[0][2]},
                                    {matrix[1][0], matrix[1][1], matrix[1][2]},
                                    {matrix[2][0], matrix[2][1], matrix[2][2]}};
        const int32_t* const curves[3] = {linear[0].data(), linear[1].data(), linear[2].data()};
        done = ApplyMatrixShaperAvx2(rows, curves, encode.data(), Bits, in, out, pixels);
    }
#endif
    ApplyScalar(in + size_t(done) * 3, out + size_t(done) * 3, pixels - done);
}
