#pragma once
// The hourglass around long work done by the logic (list rebuilds, making
// thumbnails). The logic knows no cursor: the main window installs the
// hook; without one (tests, tools) nothing shows.

#include <functional>

std::function<void(bool busy)>& BusyCursorHook();

// The hourglass for the length of a scope, when show is true and a hook is in.
class BusyScope {
public:
    explicit BusyScope(bool show = true);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool shown_;
};
