#pragma once
// A decode that is no longer wanted stops early. The thread that runs it
// names a flag for the length of a scope; the JPEG reader looks at it row
// by row and the plug-in host while it waits for the worker process, so a
// photo the user has stepped past frees its thread (and its memory) at once.

#include <atomic>

namespace DecodeStop {

class Scope {
public:
    explicit Scope(const std::atomic<bool>& stop);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const std::atomic<bool>* outer_;
};

// Whether this thread's decode has been given up.
bool Requested();

}  // namespace DecodeStop
