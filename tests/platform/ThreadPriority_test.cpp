/*
 * Checks that lowering priority changes only the calling thread's niceness, that a later request
 * for a higher level leaves it unchanged, and that a thread started afterwards inherits it.
 */
#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// With a thread id from gettid, getpriority reads this one thread's niceness on Linux, not the
// process's.
int OwnNiceness() { return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid))); }

}  // namespace

TEST(ThreadPriority, AWorkerLowersOnlyItselfAndNeverRises)
{
    const int window = OwnNiceness();
    std::vector<int> seen;
    std::thread worker([&] {
        ThreadPriority::LowerCurrentThread(ThreadPriority::Ahead);
        seen.push_back(OwnNiceness());
        ThreadPriority::LowerCurrentThread(ThreadPriority::Background);
        seen.push_back(OwnNiceness());
        ThreadPriority::LowerCurrentThread(ThreadPriority::Ahead);
        seen.push_back(OwnNiceness());
        std::thread([&] { seen.push_back(OwnNiceness()); }).join();  // inherited
    });
    worker.join();
    if (window > ThreadPriority::Ahead) GTEST_SKIP() << "the tests already run at niceness " << window;
    // Ahead gives 5, Background 8, then Ahead again stays at 8.
    EXPECT_EQ(seen, (std::vector<int>{5, 8, 8, 8}));
    EXPECT_EQ(OwnNiceness(), window);
}
