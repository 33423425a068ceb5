#include "platform/TextLines.h"

#include "platform/Cp932Table.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Where `prefix` (not empty) next follows an LF at or after `from`, or -1.
// The LF, the prefix's first byte and its last are compared sixteen places
// at a time, and the whole prefix where all three agree.
qsizetype findAfterLf(const char* p, qsizetype from, qsizetype size, QByteArrayView prefix)
{
    const qsizetype last = prefix.size();  // of the prefix's last byte, from the LF
    const auto matches = [&](qsizetype lf) { return std::memcmp(p + lf + 1, prefix.data(), size_t(last)) == 0; };
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n'), firsts = _mm_set1_epi8(prefix.front()), lasts = _mm_set1_epi8(prefix.back());
    for (; i + last + 16 <= size; i += 16) {
        const auto at = [&](qsizetype k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k)); };
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(at(0), lfs), _mm_cmpeq_epi8(at(1), firsts));
        unsigned candidates = unsigned(_mm_movemask_epi8(_mm_and_si128(both, _mm_cmpeq_epi8(at(last), lasts))));
        for (; candidates; candidates &= candidates - 1) {
            const qsizetype lf = i + std::countr_zero(candidates);
            if (matches(lf)) return lf + 1;
        }
    }
#endif
    for (; i + last < size; ++i)
        if (p[i] == '\n' && matches(i)) return i + 1;
    return -1;
}

#if defined(__SSE2__)
// The sum of a vector's sixteen byte counts.
qsizetype sumBytes(__m128i counts)
{
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
}
#endif

struct Ends {
    qsizetype count = 0;
    bool loneCr = false;
};

// The line ends among bytes [from, to) of the first `size` bytes: LF, and
// CR not followed by LF (a CR at size - 1 is taken for one alone).
Ends countEnds(const char* p, qsizetype from, qsizetype to, qsizetype size)
{
    Ends ends;
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n'), crs = _mm_set1_epi8('\r');
    while (i + 16 <= to && i + 17 <= size) {
        // Byte lanes count up to 255 before they are summed.
        __m128i counts = _mm_setzero_si128(), alone = counts;
        for (int k = 0; k < 255 && i + 16 <= to && i + 17 <= size; ++k, i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(next, lfs), _mm_cmpeq_epi8(here, crs));
            counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(here, lfs), lone));
            alone = _mm_or_si128(alone, lone);
        }
        ends.count += sumBytes(counts);
        ends.loneCr = ends.loneCr || _mm_movemask_epi8(alone);
    }
#endif
    for (; i < to; ++i) {
        const bool lone = p[i] == '\r' && (i + 1 == size || p[i + 1] != '\n');
        ends.loneCr = ends.loneCr || lone;
        ends.count += p[i] == '\n' || lone;
    }
    return ends;
}

}  // namespace

// Counts the line ends among bytes [from, to) of the first `size` bytes
// (those read so far), noting the count at every chunk boundary. A CR at
// size - 1 is taken for one alone, so `to` stays below `size` until the
// last piece.
void TextLines::Scan(qsizetype from, qsizetype to, qsizetype size)
{
    while (from < to) {
        const qsizetype chunkEnd = std::min(to, (from / Chunk + 1) * Chunk);
        const Ends ends = countEnds(bytes_.constData(), from, chunkEnd, size);
        count_ += ends.count;
        loneCr_ = loneCr_ || ends.loneCr;
        if (chunkEnd % Chunk == 0) endsBefore_.push_back(count_);
        from = chunkEnd;
    }
}

// The encoding, and a last line without an end (an empty one after the
// last end is no line).
void TextLines::Finish(bool utf8)
{
    utf8_ = utf8;
    // The whole text loses up to two byte order marks at its start (see
    // TextFile::Decode); any other is text.
    const QByteArrayView mark("\xEF\xBB\xBF");
    bom_ = 0;
    while (utf8_ && bom_ < 2 * mark.size() && QByteArrayView(bytes_).sliced(bom_).startsWith(mark)) bom_ += mark.size();
    const qsizetype size = bytes_.size();
    if (size > bom_ && bytes_[size - 1] != '\n' && bytes_[size - 1] != '\r') {
        ++count_;
        // A lead byte cut off by the end reads as nothing: alone it is no line.
        if (Decode(RawLine(count_ - 1)).isEmpty()) --count_;
    }
    raw_ = true;
}

TextLines TextLines::FromBytes(QByteArray bytes)
{
    TextLines lines;
    lines.bytes_ = std::move(bytes);
    lines.endsBefore_ = {0};
    lines.Scan(0, lines.bytes_.size(), lines.bytes_.size());
    lines.Finish(TextFile::IsValidUtf8(lines.bytes_));
    return lines;
}

TextLines TextLines::Read(const QString& path, bool* ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (ok) *ok = opened;
    TextLines lines;
    if (!opened) return lines;
    // Read a piece at a time, each counted and checked while it is still in
    // the cache.
    constexpr qsizetype Piece = 256 * 1024;
    QByteArray& bytes = lines.bytes_;
    bytes.resize(std::max<qint64>(file.size(), 0) + 1);  // one more: the read that finds the end
    qsizetype have = 0, scanned = 0;
    lines.endsBefore_ = {0};
    TextFile::Utf8Checker utf8;
    for (;;) {
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
        const qint64 got = file.read(bytes.data() + have, std::min(Piece, bytes.size() - have));
        if (got <= 0) break;
        have += got;
        // The last byte waits for the next piece: a CR there may have its LF in it.
        lines.Scan(scanned, have - 1, have);
        scanned = have - 1;
        utf8.Check(bytes.constData(), have);
    }
    bytes.truncate(have);
    lines.Scan(scanned, have, have);
    lines.Finish(utf8.Valid(bytes.constData(), have));
    return lines;
}

qsizetype TextLines::EndOf(qsizetype start) const
{
    const char* p = bytes_.constData();
    const qsizetype size = bytes_.size();
    const void* lf = std::memchr(p + start, '\n', size_t(size - start));
    qsizetype end = lf ? static_cast<const char*>(lf) - p : size;
    if (loneCr_) {
        const void* found = std::memchr(p + start, '\r', size_t(end - start));
        const qsizetype cr = found ? static_cast<const char*>(found) - p : end;
        if (cr + 1 < end || (cr < end && end == size)) end = cr;  // not the CR of a CR LF
    }
    return end;
}

QByteArrayView TextLines::Span(qsizetype start, qsizetype end) const
{
    const char* p = bytes_.constData();
    if (end < bytes_.size() && end > start && p[end - 1] == '\r') --end;  // the CR of a CR LF
    return QByteArrayView(p + start, end - start);
}

qsizetype TextLines::StartOf(qsizetype line) const
{
    if (line == 0) return bom_;
    // From the start of the chunk holding the line end before it.
    const auto chunk = std::upper_bound(endsBefore_.begin(), endsBefore_.end(), line - 1) - 1;
    qsizetype at = (chunk - endsBefore_.begin()) * Chunk;
    for (qsizetype ends = *chunk; ends < line; ++ends) at = EndOf(at) + 1;
    return at;
}

QByteArrayView TextLines::RawLine(qsizetype i) const
{
    const qsizetype start = StartOf(i);
    return Span(start, EndOf(start));
}

qsizetype TextLines::LineStartingAt(qsizetype position) const
{
    const qsizetype chunk = position / Chunk;
    return endsBefore_[size_t(chunk)] + countEnds(bytes_.constData(), chunk * Chunk, position, bytes_.size()).count;
}

std::vector<qsizetype> TextLines::LinesStartingWith(const std::vector<QByteArray>& prefixes, qsizetype limit) const
{
    std::vector<qsizetype> found;
    if (!raw_ || limit <= 0) return found;
    const auto starts = [&](QByteArrayView line) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const QByteArray& s) { return line.startsWith(s); });
    };
    if (loneCr_ || std::any_of(prefixes.begin(), prefixes.end(), [](const QByteArray& s) { return s.isEmpty(); })) {
        ForEachRawLine([&](qsizetype i, QByteArrayView line) {
            if (starts(line)) found.push_back(i);
            return qsizetype(found.size()) < limit;
        });
        return found;
    }
    // Every line but the first starts after an LF: the prefixes are looked
    // for with the LF before them.
    if (count_ > 0 && starts(RawLine(0))) found.push_back(0);
    const char* p = bytes_.constData();
    const qsizetype size = bytes_.size();
    for (const QByteArray& prefix : prefixes) {
        for (qsizetype at = bom_, got = 0; got < limit; ++got) {
            at = findAfterLf(p, at, size, prefix);
            if (at < 0) break;
            found.push_back(LineStartingAt(at));
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (qsizetype(found.size()) > limit) found.resize(size_t(limit));
    return found;
}

const QStringList& TextLines::All() const
{
    if (!decoded_) {
        lines_ = TextFile::DecodeLines(bytes_);
        decoded_ = true;
    }
    return lines_;
}

QStringList& TextLines::Edit()
{
    All();
    raw_ = false;
    bytes_ = QByteArray();
    endsBefore_ = {};
    return lines_;
}

QString TextLines::Decode(QByteArrayView line) const
{
    if (utf8_) {
        // A byte order mark is text here: those the whole text drops lie before the first line.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(line);
    }
    // The line end is decoded with the line, as when the whole text is:
    // a lead byte cut off by it reads the same.
    const bool ended = line.data() + line.size() < bytes_.constData() + bytes_.size();
    if (!ended) return Cp932Table::Decode(line);
    return Cp932Table::Decode(QByteArrayView(line.data(), line.size() + 1)).chopped(1);
}

QStringList TextLines::Pick(const std::vector<int>& ascending) const
{
    QStringList picked;
    for (int number : ascending) {
        if (!raw_ || decoded_) picked.append(All().value(number));
        else picked.append(number >= 0 && number < count_ ? Decode(RawLine(number)) : QString());
    }
    return picked;
}
