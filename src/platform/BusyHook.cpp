/*
 * Keeps one process-wide hook; a scope calls it with true, then false, only when a hook was
 * installed at its start.
 */
#include "platform/BusyHook.h"

std::function<void(bool busy)>& BusyCursorHook()
{
    static std::function<void(bool busy)> hook;
    return hook;
}

BusyScope::BusyScope(bool show) : shown_(show && BusyCursorHook())
{
    if (shown_) BusyCursorHook()(true);
}

BusyScope::~BusyScope()
{
    if (shown_) BusyCursorHook()(false);
}
