/*
 * A per-thread detail level that each Scope sets and restores on exit, so scopes nest.
 */
#include "decode/DecodeDetail.h"

namespace DecodeDetail {

namespace {
thread_local Level current = Level::Preview;
}

Scope::Scope(Level level) : outer_(current) { current = level; }
Scope::~Scope() { current = outer_; }

Level Current() { return current; }

}  // namespace DecodeDetail
