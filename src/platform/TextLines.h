#pragma once
// The lines of a long text file (100,000 favourites) kept as the file's
// bytes until they are wanted: reading counts the lines while the bytes
// are fresh in the cache, noting the count at every 2 KB, a search looks
// at the bytes, and only the lines it finds are decoded. Every line reads exactly
// as TextFile::ReadLines reads it. The first change decodes all of them
// and lets the bytes go.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

class TextLines {
public:
    TextLines() = default;
    explicit TextLines(QStringList lines) : lines_(std::move(lines)), decoded_(true) {}
    static TextLines FromBytes(QByteArray bytes);
    // ok is false when the file could not be read (no lines then).
    static TextLines Read(const QString& path, bool* ok = nullptr);

    qsizetype size() const { return raw_ ? count_ : lines_.size(); }
    bool isEmpty() const { return size() == 0; }

    // Every line, decoded once and kept.
    const QStringList& All() const;
    // All(), to be changed in place.
    QStringList& Edit();
    bool contains(const QString& line) const { return All().contains(line); }

    // Still the file's bytes (no change yet), and their encoding.
    bool IsRaw() const { return raw_; }
    bool IsUtf8() const { return utf8_; }
    // Line i's bytes without its line end, while IsRaw().
    QByteArrayView RawLine(qsizetype i) const;
    // Calls visit(number, bytes) for the raw lines in order until it returns false.
    template <class Visit>
    void ForEachRawLine(Visit visit) const;
    // The numbers of the raw lines starting with one of the prefixes, in
    // order, at most `limit` (a prefix may not start with a line end).
    std::vector<qsizetype> LinesStartingWith(const std::vector<QByteArray>& prefixes, qsizetype limit) const;
    // A raw line (as RawLine gives it) decoded.
    QString Decode(QByteArrayView line) const;
    // The lines numbered `ascending`, decoded.
    QStringList Pick(const std::vector<int>& ascending) const;

private:
    static constexpr qsizetype Chunk = 2048;
    void Scan(qsizetype from, qsizetype to, qsizetype size);
    void Finish(bool utf8);
    // The next line end from `start` on: an LF, a CR alone, or the end.
    qsizetype EndOf(qsizetype start) const;
    qsizetype StartOf(qsizetype line) const;
    QByteArrayView Span(qsizetype start, qsizetype end) const;
    qsizetype LineStartingAt(qsizetype position) const;

    QByteArray bytes_;
    qsizetype bom_ = 0;    // bytes of the UTF-8 byte order marks before the first line
    qsizetype count_ = 0;  // lines
    std::vector<qsizetype> endsBefore_;  // line ends before each Chunk bytes
    bool raw_ = false, utf8_ = false, loneCr_ = false;
    mutable QStringList lines_;
    mutable bool decoded_ = false;
};

template <class Visit>
void TextLines::ForEachRawLine(Visit visit) const
{
    qsizetype start = bom_;
    for (qsizetype i = 0; raw_ && i < count_; ++i) {
        const qsizetype end = EndOf(start);
        if (!visit(i, Span(start, end))) return;
        start = end + 1;
    }
}
