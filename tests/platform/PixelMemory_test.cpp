#include "platform/Dib.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A figure of /proc/self/smaps (e.g. "Rss:") for the mapping that holds
// address; -1 when nothing is mapped there.
long MappedKbAt(const void* address, const QByteArray& field)
{
    QFile maps("/proc/self/smaps");
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    const auto at = uintptr_t(address);
    bool inside = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int dash = line.indexOf('-'), space = line.indexOf(' ');
        if (dash > 0 && space > dash && line.left(dash).toULongLong(nullptr, 16) != 0) {
            bool ok = false;
            const uintptr_t from = line.left(dash).toULongLong(&ok, 16);
            const uintptr_t to = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            if (ok) inside = from <= at && at < to;
        } else if (inside && line.startsWith(field)) {
            return line.mid(field.size()).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

bool HugePagesOffered()
{
    QFile mode("/sys/kernel/mm/transparent_hugepage/enabled");
    return mode.open(QIODevice::ReadOnly) && !mode.readAll().contains("[never]");
}

// The kB of huge pages backing the mapping that holds address.
long HugeKbAt(const void* address) { return MappedKbAt(address, "AnonHugePages:"); }

}  // namespace

TEST(PixelMemory, LargePictureRowsComeInHugePages)
{
    if (!HugePagesOffered()) GTEST_SKIP() << "no transparent huge pages on this system";
    Dib photo(6000, 4000);
    EXPECT_GT(HugeKbAt(photo.Row(2000)), 0);
    // A thumbnail stays in ordinary memory.
    Dib thumb(80, 60);
    EXPECT_EQ(HugeKbAt(thumb.Bits()), 0);
}

TEST(PixelMemory, PicturesAreBlackAndCopyAcrossSizes)
{
    for (const auto& [w, h] : {std::pair{80, 60}, std::pair{3000, 2000}}) {
        Dib d(w, h);
        d.Row(h - 1)[3 * (w - 1)] = 7;
        Dib copy = d;
        EXPECT_EQ(copy, d) << w;
        d.SetSize(w, h);  // the same size again: black again
        EXPECT_EQ(d.Row(h - 1)[3 * (w - 1)], 0) << w;
        EXPECT_EQ(copy.Row(h - 1)[3 * (w - 1)], 7) << w;
    }
}

// A photo's block let go is the next photo's: stepping through photos of one
// camera takes no fresh memory. A picture of quite another size gets its own.
TEST(PixelMemory, TheLastLargeBlockLetGoServesThePictureAfterIt)
{
    constexpr long PhotoKb = 6000 * 4000 * 3 / 1024;
    const uint8_t* first = nullptr;
    {
        Dib photo(6000, 4000);
        first = photo.Bits();
    }
    EXPECT_GE(MappedKbAt(first, "Rss:"), PhotoKb) << "the block let go is kept in memory";
    {
        Dib next(6000, 3990);
        EXPECT_EQ(next.Bits(), first);
        EXPECT_EQ(next.Row(3989)[17999], 0) << "a block kept is black again for a new picture";
        next.Row(3989)[17999] = 9;
    }
    Dib smaller(2000, 1500);  // 9 MB: the 72 MB block would be mostly waste
    EXPECT_NE(smaller.Bits(), first);
    EXPECT_GE(MappedKbAt(first, "Rss:"), PhotoKb);
}
