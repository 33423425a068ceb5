/*
 * Sets the calling thread's niceness to the requested level unless it is already higher, and
 * records per thread the highest level asked for.
 */
#include "platform/ThreadPriority.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ThreadPriority {

namespace {
thread_local int lowered = 0;
}

void LowerCurrentThread(Level level)
{
    lowered = std::max(lowered, int(level));
    const auto thread = id_t(::syscall(SYS_gettid));
    // getpriority can legitimately return -1, so only a cleared errno separates success from
    // failure.
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && now < int(level)) ::setpriority(PRIO_PROCESS, thread, int(level));
}

int CurrentLevel() { return lowered; }

}  // namespace ThreadPriority
