/*
 * Each Scope points this thread's stop flag at its own and restores the one it replaced on exit.
 */
#include "decode/DecodeStop.h"

namespace DecodeStop {

namespace {
thread_local const std::atomic<bool>* current = nullptr;
}

Scope::Scope(const std::atomic<bool>& stop) : outer_(current) { current = &stop; }
Scope::~Scope() { current = outer_; }

// False outside every scope.
bool Requested() { return current && current->load(std::memory_order_relaxed); }

}  // namespace DecodeStop
