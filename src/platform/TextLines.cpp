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

}  // namespace

// Counts the line ends among bytes [from, to) of the first `size` bytes
// (those read so far): LF, and CR not followed by LF. A CR at size - 1 is
// taken for one alone, so `to` stays below `size` until the last piece.
void TextLines::Scan(qsizetype from, qsizetype to, qsizetype size)
{
    // Locals, not members, in the loop: the bytes may alias any member.
    const char* p = bytes_.constData();
    qsizetype count = count_, lastEnd = lastEnd_;
    bool loneCr = loneCr_;
    const auto ended = [&](qsizetype at) {
        lastEnd = at;
        if (++count % MarkEvery == 0) marks_.push_back(at + 1);
    };
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n'), crs = _mm_set1_epi8('\r');
    for (; i + 16 <= to && i + 17 <= size; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        unsigned ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(here, lfs)));
        const unsigned crAt = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(here, crs)));
        if (crAt) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const unsigned alone = crAt & ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(next, lfs)));
            loneCr = loneCr || alone;
            ends |= alone;
        }
        for (; ends; ends &= ends - 1) ended(i + std::countr_zero(ends));
    }
#endif
    for (; i < to; ++i) {
        const bool alone = p[i] == '\r' && (i + 1 == size || p[i + 1] != '\n');
        loneCr = loneCr || alone;
        if (p[i] == '\n' || alone) ended(i);
    }
    count_ = count;
    lastEnd_ = lastEnd;
    loneCr_ = loneCr;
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
    if (std::max(bom_, lastEnd_ + 1) < bytes_.size()) {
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

QByteArrayView TextLines::RawLine(qsizetype i) const
{
    qsizetype start = i < MarkEvery ? bom_ : marks_[size_t(i / MarkEvery - 1)];
    for (qsizetype k = 0; k < i % MarkEvery; ++k) start = EndOf(start) + 1;
    return Span(start, EndOf(start));
}

qsizetype TextLines::LineStartingAt(qsizetype position) const
{
    const qsizetype marked = std::upper_bound(marks_.begin(), marks_.end(), position) - marks_.begin();
    qsizetype line = marked * MarkEvery;
    for (qsizetype start = marked == 0 ? bom_ : marks_[size_t(marked - 1)]; start < position; ++line)
        start = EndOf(start) + 1;
    return line;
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
    marks_ = {};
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
