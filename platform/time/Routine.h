// Routines: frame-stepped tasks written as C++20 coroutines. A function returning Routine is started
// on an owner behaviour (`owner.StartRoutine(FadeRoutine())`); its first step runs inside that call,
// later steps when the wait it awaited is over. Only the waits below may be awaited.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace platform {

class RoutineScheduler;

/// Names a started routine; a default handle is empty. A routine slot is a RoutineHandle field:
/// it keeps naming a routine after it finished, so stopping a finished routine is harmless.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = empty

    bool Empty() const { return generation == 0; }
    explicit operator bool() const { return !Empty(); }
    void Reset() { *this = {}; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Resume on the next frame.
struct NextFrame {};
/// Resume once this many seconds of scaled time have passed (frozen while timeScale is 0). A wait of 0
/// or less still resumes no earlier than the next frame.
struct WaitForSeconds {
    float seconds = 0;
};
/// Resume once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0;
};
/// Resume once this many seconds have passed: of real time when `realtime`, else of scaled time. For
/// components whose clock is one of their settings.
struct WaitForSecondsOn {
    float seconds = 0;
    bool realtime = false;
};
/// Resume after the next physics step.
struct WaitForPhysicsStep {};
/// Resume on the first frame (from the next one on) on which `ready(context)` is true. Used for
/// requests that finish outside the routine; `context` must outlive the wait.
struct WaitUntil {
    bool (*ready)(const void* context) = nullptr;
    const void* context = nullptr;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    /// What a step ended waiting for; the scheduler files it when the step returns. Done once the body
    /// has returned, so the scheduler's fast path tells a finished step by this one field.
    enum class WaitKind : std::uint8_t { Frame, Scaled, Realtime, Physics, Until, Routine, Done };

    /// Awaiter for another routine: resumes when it ends (at once if it already has).
    struct RoutineAwaiter {
        promise_type& promise;
        RoutineHandle target;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t record = 0;
        // The wait of the step that just suspended. Written here, inline, so awaiting a wait costs a store
        // or two; the scheduler reads it once the step is back in its hands. Kept small (a WaitUntil's
        // condition goes straight to the scheduler) so a frame of a few locals fits one cache line.
        float seconds = 0;
        WaitKind wait = WaitKind::Frame;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept { wait = WaitKind::Done; }
        [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }

        std::suspend_always await_transform(NextFrame) noexcept {
            wait = WaitKind::Frame;
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) noexcept {
            wait = WaitKind::Scaled;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) noexcept {
            wait = WaitKind::Realtime;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsOn w) noexcept {
            wait = w.realtime ? WaitKind::Realtime : WaitKind::Scaled;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForPhysicsStep) noexcept {
            wait = WaitKind::Physics;
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) noexcept {
            wait = WaitKind::Until;
            HoldUntil(w);
            return {};
        }
        RoutineAwaiter await_transform(RoutineHandle target) noexcept { return {*this, target}; }

        void HoldUntil(WaitUntil w) noexcept;

        // Coroutine frames come from a pool so starting routines in steady play leaves the heap alone.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine that was never started frees its frame here.
    ~Routine();

    bool Valid() const { return bool(handle); }
    /// Hands the coroutine over to a scheduler; the Routine is empty afterwards.
    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

}  // namespace platform
