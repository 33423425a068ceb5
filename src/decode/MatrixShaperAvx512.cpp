// The matrix-shaper conversion 32 pixels at a time with word permutes in
// place of gathers. This file alone is compiled for AVX-512 (BW and VBMI);
// it runs only where the processor has them. As in the AVX2 file, nothing
// here may be an inline function or template other files also use.
//
// The tables (words, built by MatrixShaper::Prepare):
//   [0, 768)    the R, G and B curves, 256 words each;
//   [768, 1152) the sRGB encoding as a search for the output level: the
//               largest level whose first linear value is at most the sum,
//               one bit at a time from 128 down. Level tables for bits 128
//               to 4 hold 32 words each (indexed by the level so far / 8),
//               bit 2 64 words (/ 4), bit 1 128 words (/ 2).
#if defined(__x86_64__)
#include <cstdint>
#include <immintrin.h>

// GCC 12 takes the intrinsics' deliberately undefined pass-through operands
// for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

[[gnu::always_inline]] inline __m512i load(const uint16_t* words) { return _mm512_loadu_si512(words); }

// Word x of a 256-word table, for 32 indices below 256 at once.
[[gnu::always_inline]] inline __m512i lookup256(const uint16_t* table, __m512i x)
{
    const __m512i low = _mm512_mask_blend_epi16(_mm512_test_epi16_mask(x, _mm512_set1_epi16(64)),
                                                _mm512_permutex2var_epi16(load(table), x, load(table + 32)),
                                                _mm512_permutex2var_epi16(load(table + 64), x, load(table + 96)));
    const __m512i high = _mm512_mask_blend_epi16(_mm512_test_epi16_mask(x, _mm512_set1_epi16(64)),
                                                 _mm512_permutex2var_epi16(load(table + 128), x, load(table + 160)),
                                                 _mm512_permutex2var_epi16(load(table + 192), x, load(table + 224)));
    return _mm512_mask_blend_epi16(_mm512_test_epi16_mask(x, _mm512_set1_epi16(128)), low, high);
}

// One step of the search: the level rises by `bit` where the sum reaches
// the first linear value of that higher level.
[[gnu::always_inline]] inline __m512i step(__m512i level, __m512i sum, __m512i first, int bit)
{
    return _mm512_mask_add_epi16(level, _mm512_cmpge_epu16_mask(sum, first), level, _mm512_set1_epi16(short(bit)));
}

// 8-bit sRGB levels of 32 linear sums (words below 2^14).
[[gnu::always_inline]] inline __m512i encode(const uint16_t* search, __m512i sum)
{
    __m512i level = _mm512_setzero_si512();
    for (int i = 0, bit = 128; bit >= 4; ++i, bit >>= 1)
        level = step(level, sum, _mm512_permutexvar_epi16(_mm512_srli_epi16(level, 3), load(search + 32 * i)), bit);
    const uint16_t* twos = search + 192;
    level = step(level, sum, _mm512_permutex2var_epi16(load(twos), _mm512_srli_epi16(level, 2), load(twos + 32)), 2);
    const uint16_t* ones = search + 256;
    const __m512i half = _mm512_srli_epi16(level, 1);
    const __m512i first = _mm512_mask_blend_epi16(_mm512_test_epi16_mask(half, _mm512_set1_epi16(64)),
                                                  _mm512_permutex2var_epi16(load(ones), half, load(ones + 32)),
                                                  _mm512_permutex2var_epi16(load(ones + 64), half, load(ones + 96)));
    return step(level, sum, first, 1);
}

[[gnu::always_inline]] inline __m512i bytes(const uint8_t* values) { return _mm512_loadu_si512(values); }

}  // namespace

// The pixels it did, a multiple of 32. `pairs` holds per output channel
// (R, G, B) two words for R and G, then the B coefficient and the rounding.
int ApplyMatrixShaperAvx512(const uint16_t* tables, const int32_t* pairs, int bits, const uint8_t* in, uint8_t* out,
                            int pixels)
{
    // Byte 2i of plane c = byte 3i + c of the 96 read (odd bytes zeroed);
    // the written bytes back from the three planes' low bytes.
    alignas(64) uint8_t plane[3][64], firstTwo[2][64], third[2][64];
    for (int i = 0; i < 64; ++i)
        for (int c = 0; c < 3; ++c) plane[c][i] = uint8_t(i % 2 == 0 && i / 2 < 32 ? 3 * (i / 2) + c : 0);
    uint64_t thirdMask[2] = {0, 0};
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 64; ++i) {
            const int p = 64 * half + i, pixel = p / 3, c = p % 3;
            firstTwo[half][i] = uint8_t(c == 1 ? 64 + 2 * pixel : 2 * pixel);
            third[half][i] = uint8_t(2 * pixel);
            if (c == 2) thirdMask[half] |= uint64_t(1) << i;
        }
    const __m512i planeB = bytes(plane[0]), planeG = bytes(plane[1]), planeR = bytes(plane[2]);
    const __m512i pairR = _mm512_set1_epi32(pairs[0]), tailR = _mm512_set1_epi32(pairs[1]);
    const __m512i pairG = _mm512_set1_epi32(pairs[2]), tailG = _mm512_set1_epi32(pairs[3]);
    const __m512i pairB = _mm512_set1_epi32(pairs[4]), tailB = _mm512_set1_epi32(pairs[5]);
    const __m512i top = _mm512_set1_epi16(short((1 << bits) - 1)), one = _mm512_set1_epi16(1);
    const __mmask64 evenBytes = 0x5555555555555555ULL;
    const uint16_t* search = tables + 768;
    int x = 0;
    for (; x + 32 <= pixels; x += 32, in += 96, out += 96) {
        const __m512i head = _mm512_loadu_si512(in);
        const __m512i tail = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 64)));
        const __m512i r = lookup256(tables, _mm512_maskz_permutex2var_epi8(evenBytes, head, planeR, tail));
        const __m512i g = lookup256(tables + 256, _mm512_maskz_permutex2var_epi8(evenBytes, head, planeG, tail));
        const __m512i b = lookup256(tables + 512, _mm512_maskz_permutex2var_epi8(evenBytes, head, planeB, tail));
        // R,G and B,1 word pairs: one multiply-add gives two products. The
        // pack afterwards undoes the unpack's order within each 128 bits.
        const __m512i rgLow = _mm512_unpacklo_epi16(r, g), rgHigh = _mm512_unpackhi_epi16(r, g);
        const __m512i bLow = _mm512_unpacklo_epi16(b, one), bHigh = _mm512_unpackhi_epi16(b, one);
        auto sum = [&](__m512i pair, __m512i tailPair) {
            const __m512i low = _mm512_add_epi32(_mm512_madd_epi16(rgLow, pair), _mm512_madd_epi16(bLow, tailPair));
            const __m512i high = _mm512_add_epi32(_mm512_madd_epi16(rgHigh, pair), _mm512_madd_epi16(bHigh, tailPair));
            return _mm512_min_epu16(
                _mm512_packus_epi32(_mm512_srai_epi32(low, unsigned(bits)), _mm512_srai_epi32(high, unsigned(bits))), top);
        };
        const __m512i outR = encode(search, sum(pairR, tailR));
        const __m512i outG = encode(search, sum(pairG, tailG));
        const __m512i outB = encode(search, sum(pairB, tailB));
        for (int half = 0; half < 2; ++half) {
            const __m512i blueGreen = _mm512_permutex2var_epi8(outB, bytes(firstTwo[half]), outG);
            const __m512i all = _mm512_mask_permutexvar_epi8(blueGreen, thirdMask[half], bytes(third[half]), outR);
            if (half == 0)
                _mm512_storeu_si512(out, all);
            else
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64), _mm512_castsi512_si256(all));
        }
    }
    return x;
}
#endif
