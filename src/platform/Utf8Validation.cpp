// Strict UTF-8 validation for TextFile: long favourites lists written in
// UTF-8 are checked whole before a line is read, so the check runs sixteen
// bytes at a time where it can.
#include "platform/TextFile.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TextFile {

namespace {

// One character at a time from a character's start.
bool validFrom(const uchar* p, const uchar* end)
{
    while (p < end) {
        // ASCII eight bytes at a time: long lists of plain paths.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p == end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int more;
        uint32_t c;
        if (*p >= 0xC2 && *p <= 0xDF) more = 1, c = *p & 0x1F;
        else if (*p >= 0xE0 && *p <= 0xEF) more = 2, c = *p & 0x0F;
        else if (*p >= 0xF0 && *p <= 0xF4) more = 3, c = *p & 0x07;
        else return false;
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        if ((more == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)))
            return false;
        p += more + 1;
    }
    return true;
}

#if defined(__SSE2__)
__m128i bytesOf(int value) { return _mm_set1_epi8(char(value)); }

// Non-zero lanes where a > b (unsigned).
__m128i above(__m128i a, int b) { return _mm_subs_epu8(a, bytesOf(b)); }
// Non-zero lanes where a < b (unsigned).
__m128i below(__m128i a, int b) { return _mm_subs_epu8(bytesOf(b), a); }
__m128i equal(__m128i a, int b) { return _mm_cmpeq_epi8(a, bytesOf(b)); }
__m128i isSet(__m128i lanes) { return _mm_xor_si128(_mm_cmpeq_epi8(lanes, _mm_setzero_si128()), bytesOf(0xFF)); }

// The block's bytes moved `n` places on, the previous block's last ones
// coming in first: lane k holds the byte n places before byte k.
template <int n>
__m128i before(__m128i block, __m128i previous)
{
    return _mm_or_si128(_mm_slli_si128(block, n), _mm_srli_si128(previous, 16 - n));
}

// Where a block breaks the rules, given the block before it: a second,
// third or fourth byte where none is due or missing where one is, a byte
// never used (C0, C1, F5-FF), and a second byte out of its lead's range
// (overlong forms, surrogates, past U+10FFFF). A character running on into
// the next block is checked with that block.
bool faulty(__m128i block, __m128i previous)
{
    const __m128i one = before<1>(block, previous), two = before<2>(block, previous), three = before<3>(block, previous);
    const __m128i continuation = _mm_cmplt_epi8(block, bytesOf(0xC0));  // 80-BF, as signed bytes
    const __m128i due = isSet(_mm_or_si128(_mm_or_si128(above(one, 0xBF), above(two, 0xDF)), above(three, 0xEF)));
    const __m128i unused = _mm_or_si128(_mm_or_si128(equal(block, 0xC0), equal(block, 0xC1)), above(block, 0xF4));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_xor_si128(continuation, due), isSet(unused)))) return true;
    const __m128i e0 = equal(one, 0xE0), ed = equal(one, 0xED), f0 = equal(one, 0xF0), f4 = equal(one, 0xF4);
    if (!_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(e0, ed), _mm_or_si128(f0, f4)))) return false;
    __m128i bad = _mm_and_si128(e0, isSet(below(block, 0xA0)));
    bad = _mm_or_si128(bad, _mm_and_si128(ed, isSet(above(block, 0x9F))));
    bad = _mm_or_si128(bad, _mm_and_si128(f0, isSet(below(block, 0x90))));
    bad = _mm_or_si128(bad, _mm_and_si128(f4, isSet(above(block, 0x8F))));
    return _mm_movemask_epi8(bad) != 0;
}
#endif

}  // namespace

void Utf8Checker::Check(const char* bytes, qsizetype have)
{
#if defined(__SSE2__)
    // Locals in the loop: members would be stored and loaded again on every block.
    const auto* p = reinterpret_cast<const uchar*>(bytes);
    __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous_));
    qsizetype at = checked_;
    bool failed = failed_;
    for (; !failed && at + 16 <= have; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        // ASCII after ASCII: nothing is due and nothing can be wrong.
        if ((_mm_movemask_epi8(block) | _mm_movemask_epi8(previous)) == 0) continue;
        failed = faulty(block, previous);
        previous = block;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(previous_), previous);
    checked_ = at;
    failed_ = failed;
#else
    (void)bytes;
    (void)have;
#endif
}

bool Utf8Checker::Valid(const char* bytes, qsizetype size)
{
    Check(bytes, size);
    if (failed_) return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes);
    qsizetype i = checked_;
    // A character that runs on past the blocks is checked whole from its
    // first byte, with the rest.
    for (qsizetype back = 1; back <= 3 && i - back >= 0; ++back) {
        if (p[i - back] >= 0xC0) {
            i -= back;
            break;
        }
        if (p[i - back] < 0x80) break;
    }
    return validFrom(p + i, p + size);
}

bool IsValidUtf8(QByteArrayView bytes)
{
    Utf8Checker checker;
    return checker.Valid(bytes.data(), bytes.size());
}

}  // namespace TextFile
