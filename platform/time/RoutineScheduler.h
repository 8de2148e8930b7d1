// Runs the routines of one scene: starts them, files their waits, resumes them when due, in start order.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/time/Routine.h"

namespace platform {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    /// Destroys every routine frame still alive.
    ~RoutineScheduler();

    /// Starts `routine` for `owner` and runs its first step before returning. An empty Routine gives an
    /// empty handle. The handle is already finished when the routine ended in its first step. With
    /// `slot`, the handle is stored there before the first step runs, so that step finds itself in it.
    RoutineHandle Start(Routine routine, Behaviour* owner, RoutineHandle* slot = nullptr);
    /// Stops a routine; it never resumes. A routine stopping itself (or its slot) keeps running until it
    /// next suspends, and is destroyed then. Empty, finished or stale handles are ignored.
    void Stop(RoutineHandle handle);
    /// Stops the routine only when it was started for `owner`.
    void StopOwned(RoutineHandle handle, const Behaviour* owner);
    /// Stops every routine started for `owner`.
    void StopAllOwnedBy(const Behaviour* owner);
    /// Stops every routine.
    void StopAll();

    /// True while the routine has neither finished nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// Routines alive now.
    int ActiveCount() const { return activeCount; }

    /// Resumes the routines due this frame (next frame, elapsed waits, ready conditions) in start order.
    void ResumeFrame();
    /// Resumes the routines waiting for the physics step that just ran, in start order.
    void ResumePhysicsStep();

    // Called by the awaiters of Routine.h.
    void FileWait(std::uint32_t record, Routine::WaitAwaiter::Kind kind, float seconds, WaitUntil until);
    bool FileRoutineWait(std::uint32_t record, RoutineHandle target);

private:
    enum class Wait : std::uint8_t { None, Frame, Scaled, Realtime, Physics, Until, Routine };

    struct Record {
        Routine::Handle coroutine;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 1;
        bool alive = false;
        bool running = false;
        bool stopRequested = false;
        Wait wait = Wait::None;
        std::int64_t waitFrame = 0;
        std::int64_t waitStep = 0;
        double wakeTime = 0;
        WaitUntil until{};
        RoutineHandle awaited{};
    };

    bool IsDue(const Record& r) const;
    void Resume(std::uint32_t index);
    // Destroys the frame; `finishedNaturally` resumes routines awaiting it at once, a stop defers them
    // to the next resume pass so stopping never runs routine code inside the caller.
    void Finish(std::uint32_t index, bool finishedNaturally);
    void CompactOrder();

    std::deque<Record> records;  // a deque keeps references stable while nested starts add records
    std::vector<std::uint32_t> freeRecords;
    struct OrderEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    std::vector<OrderEntry> order;  // start order; stale entries are swept by CompactOrder
    int activeCount = 0;
    int routineWaits = 0;  // records waiting on another routine; most frames have none
    std::size_t deadEntries = 0;
    int passDepth = 0;  // > 0 while a loop walks `order`; compaction must wait
    bool orderDirty = false;
};

}  // namespace platform
