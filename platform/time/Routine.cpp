/*
 * Connects a coroutine to the frame pool and the scheduler: frames are pooled, an unreleased
 * handle destroys its frame, and awaits pass their waits on.
 */
#include "platform/time/Routine.h"

#include "platform/time/RoutineFramePool.h"
#include "platform/time/RoutineScheduler.h"

namespace platform {

void* Routine::promise_type::operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    RoutineFramePool::Free(frame, size);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void Routine::promise_type::HoldUntil(WaitUntil w) noexcept { scheduler->HoldUntil(record, w); }

// False means the target is already over, so the awaiting step carries on without suspending.
bool Routine::RoutineAwaiter::await_suspend(Handle) const noexcept {
    return promise.scheduler->FileRoutineWait(promise.record, target);
}

}  // namespace platform
