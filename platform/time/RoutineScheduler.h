// Runs the routines of one scene: starts them, files their waits, resumes them when due, in start order.
//
// Each kind of wait has a queue of its own, so a frame touches only the routines that are due: routines
// waiting a frame are walked once, timed waits sit in a heap by wake time (an idle waiter costs nothing
// per frame), physics-step waits are walked only after a step, and a finished routine releases only
// the routines that await it. Queue entries carry a ticket of the wait they were filed for, so a stop
// never has to search a queue: an entry whose ticket no longer matches its record is dropped when met.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/time/Routine.h"
#include "platform/time/RoutineOwner.h"

namespace platform {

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
    RoutineHandle Start(Routine routine, RoutineOwner* owner, RoutineHandle* slot = nullptr);
    /// Stops a routine; it never resumes. A routine stopping itself (or its slot) keeps running until it
    /// next suspends, and is destroyed then. Empty, finished or stale handles are ignored. Code that runs
    /// while the frame is destroyed (a local's destructor) may stop it again, or stop others: harmless.
    void Stop(RoutineHandle handle);
    /// Stops the routine only when it was started for `owner`.
    void StopOwned(RoutineHandle handle, const RoutineOwner* owner);
    /// Stops every routine started for `owner` before this call; costs O(that owner's routines).
    void StopAllOwnedBy(RoutineOwner* owner);
    /// Stops every routine.
    void StopAll();
    /// Hints that `owner`'s routines are about to be stopped: starts loading the first one's record and
    /// frame, so a caller stopping many owners in a row overlaps their memory reads. No effect otherwise.
    void PrefetchOwned(const RoutineOwner& owner) const;

    /// True while the routine has neither finished nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// Routines alive now.
    int ActiveCount() const { return activeCount; }

    /// Resumes the routines due this frame (next frame, elapsed waits, ready conditions) in start order.
    void ResumeFrame();
    /// Resumes the routines waiting for the physics step that just ran, in start order.
    void ResumePhysicsStep();

    /// Called by the awaiter of another routine: files the wait, or returns false when `target` is over.
    bool FileRoutineWait(std::uint32_t record, RoutineHandle target);
    /// Called by a routine awaiting WaitUntil: keeps the condition, filed once the step returns.
    void HoldUntil(std::uint32_t record, WaitUntil until) { records[record].until = until; }

private:
    enum class Wait : std::uint8_t { None, Frame, Scaled, Realtime, Physics, Until, Routine, Count };
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);

    // What a resume touches, kept small and apart from the rest so a pass over many routines streams
    // through as little memory as it can.
    struct State {
        std::uint32_t ticket = 0;  // changes whenever a filed entry may go stale; queue entries carry it
        Wait wait = Wait::None;
        bool alive = false;
        bool running = false;  // running, but with a nested step (started or released by it) on top
        bool stopRequested = false;
    };
    static_assert(sizeof(State) == sizeof(std::uint64_t));
    struct Hot {
        Routine::Handle coroutine;
        RoutineOwner* owner = nullptr;  // here rather than in Record so a pass can prefetch it
        State state;                    // compared as one word by the frame pass
    };
    struct Record {
        std::uint64_t sequence = 0;  // start order
        double wake = 0;             // timed waits: clock reading at which it is due
        // Frame (physics step for step waits) in which the wait was filed; not kept for frame waits,
        // which the frame queue tells apart by itself, so the frame pass never reads it.
        std::int64_t mark = 0;
        WaitUntil until{};
        std::uint32_t generation = 1;
        std::uint32_t prevOwned = kNone, nextOwned = kNone;
    };
    struct Entry {
        std::uint64_t sequence;
        std::uint32_t index;
        std::uint32_t ticket;
    };
    struct TimerEntry {
        double wake;
        Entry entry;
    };
    struct RoutineWaitEntry {
        Entry entry;
        RoutineHandle target;
    };
    // A queue of entries that remembers whether it was filled in start order (it nearly always is).
    struct Queue {
        std::vector<Entry> entries;
        bool sorted = true;
        void Push(const Entry& e) {
            if (!entries.empty() && entries.back().sequence > e.sequence) sorted = false;
            entries.push_back(e);
        }
    };

    bool Current(const Entry& e) const { return hot[e.index].state.ticket == e.ticket; }
    bool IsCurrentStep(std::uint32_t index) const { return index == current || hot[index].state.running; }
    void SetWait(Hot& h, Wait wait);
    // `sequence` is the routine's start order (callers have it at hand; the record need not be read).
    void Resume(std::uint32_t index, std::uint64_t sequence);
    // Walks the frame pass; returns how many entries it kept at its front for the next one.
    template <bool Prefetching>
    std::size_t WalkPass();
    // Visits the entries released into the pass that start before `sequence`. Out of line so the walk
    // keeps its registers.
    [[gnu::noinline]] void TakeExtrasBefore(std::uint64_t sequence);
    void MergePassIntoFrameQueue();
    // Files the wait the step ended on, or finishes the routine when it ended or was stopped.
    void AfterStep(std::uint32_t index, std::uint64_t sequence, Routine::Handle coroutine);
    void File(std::uint32_t index, std::uint64_t sequence);
    void PushFrameWait(const Entry& e);
    void Visit(const Entry& e);
    void Prefetch(const Entry* entries, std::size_t count, std::size_t i) const;
    void Requeue(const Entry& e);
    // Bookkeeping first, then the frame is destroyed (code run by that may re-enter freely), then the
    // routines awaiting it are released: at once when it finished naturally, else from the next pass so
    // that stopping never runs routine code inside the caller.
    void Finish(std::uint32_t index, bool finishedNaturally);
    void Release(RoutineHandle ended, bool finishedNaturally);
    void Link(std::uint32_t index);
    void Unlink(std::uint32_t index);
    void PushTimer(std::vector<TimerEntry>& heap, Wait kind, const TimerEntry& e);
    void PopDue(std::vector<TimerEntry>& heap, double now, Queue& into);
    void Prune(Queue& queue, Wait kind);

    // One Hot and one Record per routine, by the same index. Indices are stable; references are not (a
    // step may start routines).
    std::vector<Hot> hot;
    std::vector<Record> records;
    std::vector<std::uint32_t> freeRecords;
    std::uint64_t nextSequence = 1;
    int activeCount = 0;
    int waitCounts[int(Wait::Count)] = {};

    Queue frameQueue, untilQueue, physicsQueue;
    // Frame waits filed before frameQueueFrame are the first frameQueueDue of the frame queue; those
    // filed in it are due only in a later frame, so a pass in frameQueueFrame leaves them queued.
    std::int64_t frameQueueFrame = -1;
    std::size_t frameQueueDue = 0;
    Queue releasedQueue;  // awaiting a stopped routine: due in the next pass whatever the frame
    Queue pass, physicsPass;          // the entries being walked now (buffers swapped with the queues)
    std::vector<Entry> mergeScratch;  // MergePassIntoFrameQueue's buffer, kept to spare the heap
    std::vector<Entry> passExtra;     // released during the pass after its cursor: a min-heap by sequence
    static constexpr std::uint64_t kNoExtra = ~std::uint64_t(0);
    std::uint64_t firstExtra = kNoExtra;  // start order of passExtra's first, read once per entry walked
    std::vector<TimerEntry> scaledTimers, realTimers;  // min-heaps by wake time
    std::vector<RoutineWaitEntry> routineWaiters;
    std::uint64_t passCursor = 0;
    // The routine whose step is running innermost; the ones under it have `running` set.
    std::uint32_t current = kNone;
    bool inFramePass = false;
    bool inPhysicsPass = false;
};

}  // namespace platform
