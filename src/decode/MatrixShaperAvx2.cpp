// The matrix-shaper conversion eight pixels at a time. This file alone is
// compiled for AVX2; it runs only where the processor has it.
// Nothing here may be an inline function or template that other files
// also use: a copy compiled for AVX2 could be the one the linker keeps.
// Hence raw pointers in, and no standard-library calls.
#if defined(__x86_64__)
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Eight pixels at a time: the table look-ups become gathers, the matrix
// eight lanes of the same integer sums as the scalar path.
int ApplyMatrixShaperAvx2(const int32_t (*matrix)[3], const int32_t* const linear[3], const uint8_t* encode, int bits,
                          const uint8_t* in, uint8_t* out, int pixels)
{
    const int One = 1 << bits;
    auto coef = [&](int row, int col) { return _mm256_set1_epi32(matrix[row][col]); };
    const __m256i m00 = coef(0, 0), m01 = coef(0, 1), m02 = coef(0, 2);
    const __m256i m10 = coef(1, 0), m11 = coef(1, 1), m12 = coef(1, 2);
    const __m256i m20 = coef(2, 0), m21 = coef(2, 1), m22 = coef(2, 2);
    const __m256i half = _mm256_set1_epi32(One / 2), top = _mm256_set1_epi32(One - 1), zero = _mm256_setzero_si256();
    const __m256i lowByte = _mm256_set1_epi32(0xFF);
    // Byte 3i + c of the 24 read holds channel c of pixel i: the first 16
    // come from one register, the other 8 from a second.
    auto pick = [](int c, bool second) {
        alignas(16) int8_t k[16];
        for (int i = 0; i < 16; ++i) {
            const int source = 3 * i + c;
            k[i] = i >= 8 || (source >= 16) != second ? int8_t(-128) : int8_t(second ? source - 16 : source);
        }
        return _mm_load_si128(reinterpret_cast<const __m128i*>(k));
    };
    const __m128i b0 = pick(0, false), g0 = pick(1, false), r0 = pick(2, false);
    const __m128i b1 = pick(0, true), g1 = pick(1, true), r1 = pick(2, true);
    // B,G,R,0 words to twelve packed bytes in each 128-bit lane.
    const __m256i packLane = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                              0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const int* lr = linear[0];
    const int* lg = linear[1];
    const int* lb = linear[2];
    const int* enc = reinterpret_cast<const int*>(encode);
    auto level = [&](__m256i sum) {
        const __m256i index = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(_mm256_add_epi32(sum, half), bits), zero), top);
        return _mm256_and_si256(_mm256_i32gather_epi32(enc, index, 1), lowByte);
    };
    int x = 0;
    // Each step reads 24 bytes as 16 + 8 and writes exactly 24.
    for (; x + 8 <= pixels; x += 8, in += 24, out += 24) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 16));
        auto channel = [&](__m128i first, __m128i second) {
            return _mm256_cvtepu8_epi32(_mm_or_si128(_mm_shuffle_epi8(lo, first), _mm_shuffle_epi8(hi, second)));
        };
        const __m256i r = _mm256_i32gather_epi32(lr, channel(r0, r1), 4);
        const __m256i g = _mm256_i32gather_epi32(lg, channel(g0, g1), 4);
        const __m256i b = _mm256_i32gather_epi32(lb, channel(b0, b1), 4);
        auto sum = [&](__m256i a, __m256i c, __m256i d) {
            return _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, r), _mm256_mullo_epi32(c, g)), _mm256_mullo_epi32(d, b));
        };
        const __m256i outR = level(sum(m00, m01, m02)), outG = level(sum(m10, m11, m12)), outB = level(sum(m20, m21, m22));
        const __m256i words = _mm256_or_si256(outB, _mm256_or_si256(_mm256_slli_epi32(outG, 8), _mm256_slli_epi32(outR, 16)));
        const __m256i packed = _mm256_shuffle_epi8(words, packLane);
        const __m128i first = _mm256_castsi256_si128(packed), second = _mm256_extracti128_si256(packed, 1);
        // In place, bytes past the 24 belong to pixels not read yet: the
        // first lane's four spare bytes land where the second lane then writes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), second);
        const int last = _mm_extract_epi32(second, 2);
        std::memcpy(out + 20, &last, 4);
    }
    return x;
}
#endif
