#pragma once
// Splits work over rows 0..count-1 into one band per core and runs the bands
// at once, the calling thread taking the first. Each band must touch only
// what its own rows write; small jobs run on the calling thread alone, where
// starting threads would cost more than it saves.

#include <algorithm>
#include <thread>
#include <vector>

template <typename Fn>
void RunInBands(int count, int64_t work, Fn&& fn)
{
    constexpr int64_t WorthAThread = 2'000'000;  // about a millisecond of pixel work
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = int(std::min<int64_t>({cores, count, std::max<int64_t>(1, work / WorthAThread)}));
    if (bands <= 1) {
        if (count > 0) fn(0, count);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(bands - 1));
    for (int b = 1; b < bands; ++b)
        helpers.emplace_back([&fn, b, bands, count] { fn(int(int64_t(count) * b / bands), int(int64_t(count) * (b + 1) / bands)); });
    fn(0, int(count / bands));
    for (std::thread& t : helpers) t.join();
}
