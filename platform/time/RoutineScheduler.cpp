#include "platform/time/RoutineScheduler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <iterator>

#include "platform/time/Time.h"

namespace platform {
namespace {

// Scaled and real clocks are sums of per-frame floats; without a little slack a wait of exactly
// N frames' worth of seconds could come due one frame late.
constexpr double kWaitSlackSeconds = 1e-5;

bool EarlierStart(const auto& a, const auto& b) {
    return a.sequence < b.sequence;
}
// std heaps keep the largest on top; these put the earliest wake (then the earliest start) there.
bool LaterWake(const auto& a, const auto& b) {
    return a.wake != b.wake ? a.wake > b.wake : a.entry.sequence > b.entry.sequence;
}
bool LaterStart(const auto& a, const auto& b) {
    return a.sequence > b.sequence;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // Destructors run by stopping may start routines of their own; those go too.
    for (int round = 0; round < 8 && activeCount > 0; ++round) StopAll();
}

void RoutineScheduler::SetWait(Hot& h, Wait wait) {
    --waitCounts[int(h.state.wait)];
    h.state.wait = wait;
    ++waitCounts[int(wait)];
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner* owner, RoutineHandle* slot) {
    if (!routine.Valid()) {
        if (slot) slot->Reset();
        return {};
    }
    std::uint32_t index;
    if (!freeRecords.empty()) {
        index = freeRecords.back();
        freeRecords.pop_back();
    } else {
        index = std::uint32_t(records.size());
        records.emplace_back();
        hot.emplace_back();
        ++waitCounts[int(Wait::None)];
    }
    Record& r = records[index];
    Hot& h = hot[index];
    h.coroutine = routine.Release();
    h.state.alive = true;
    h.state.running = false;
    h.state.stopRequested = false;
    h.coroutine.promise().scheduler = this;
    h.coroutine.promise().record = index;
    h.owner = owner;
    std::uint64_t sequence = r.sequence = nextSequence++;
    if (owner) Link(index);
    ++activeCount;
    RoutineHandle handle{index, r.generation};
    if (slot) *slot = handle;
    Resume(index, sequence);
    return handle;
}

void RoutineScheduler::Link(std::uint32_t index) {
    Record& r = records[index];
    RoutineOwner& o = *hot[index].owner;
    r.prevOwned = o.lastRoutine;
    r.nextOwned = kNone;
    if (o.lastRoutine != kNone)
        records[o.lastRoutine].nextOwned = index;
    else
        o.firstRoutine = index;
    o.lastRoutine = index;
}

void RoutineScheduler::Unlink(std::uint32_t index) {
    Record& r = records[index];
    RoutineOwner*& owner = hot[index].owner;
    if (!owner) return;
    RoutineOwner& o = *owner;
    (r.prevOwned != kNone ? records[r.prevOwned].nextOwned : o.firstRoutine) = r.nextOwned;
    (r.nextOwned != kNone ? records[r.nextOwned].prevOwned : o.lastRoutine) = r.prevOwned;
    r.prevOwned = r.nextOwned = kNone;
    owner = nullptr;
}

void RoutineScheduler::Resume(std::uint32_t index, std::uint64_t sequence) {
    Hot& h = hot[index];
    ++h.state.ticket;  // whatever entry led here is used up
    SetWait(h, Wait::None);
    const Routine::Handle coroutine = h.coroutine;
    // A step started or released from another one nests: the outer step stays running under it.
    const std::uint32_t outer = current;
    if (outer != kNone) hot[outer].state.running = true;
    current = index;
    coroutine.resume();
    current = outer;
    if (outer != kNone) hot[outer].state.running = false;  // the step may have moved the records
    AfterStep(index, sequence, coroutine);
}

void RoutineScheduler::AfterStep(std::uint32_t index, std::uint64_t sequence, Routine::Handle coroutine) {
    // A routine that reached its end finished, even when code on the way out (a local's destructor)
    // stopped it: the routines awaiting it resume at once.
    if (coroutine.done())
        Finish(index, true);
    else if (hot[index].state.stopRequested)
        Finish(index, false);
    else
        File(index, sequence);
}

void RoutineScheduler::File(std::uint32_t index, std::uint64_t sequence) {
    using Kind = Routine::WaitKind;
    Hot& h = hot[index];
    const Routine::promise_type& p = h.coroutine.promise();
    const Entry entry{sequence, index, h.state.ticket};
    switch (p.wait) {
        case Kind::Frame:
            SetWait(h, Wait::Frame);
            records[index].mark = Time::frameCount;
            PushFrameWait(entry);
            break;
        case Kind::Scaled:
        case Kind::Realtime: {
            bool scaled = p.wait == Kind::Scaled;
            SetWait(h, scaled ? Wait::Scaled : Wait::Realtime);
            records[index].mark = Time::frameCount;
            Record& r = records[index];
            r.wake = (scaled ? Time::time : Time::realtimeSinceStartup) + double(p.seconds);
            PushTimer(scaled ? scaledTimers : realTimers, h.state.wait, {r.wake, entry});
            break;
        }
        case Kind::Physics:
            SetWait(h, Wait::Physics);
            records[index].mark = Time::physicsStepCount;
            Prune(physicsQueue, Wait::Physics);
            physicsQueue.Push(entry);
            break;
        case Kind::Until:
            assert(records[index].until.ready && "WaitUntil needs a ready function");
            records[index].mark = Time::frameCount;
            if (records[index].until.ready) {
                SetWait(h, Wait::Until);
                untilQueue.Push(entry);
            } else {
                SetWait(h, Wait::Frame);
                PushFrameWait(entry);
            }
            break;
        case Kind::Routine:
            break;  // filed by FileRoutineWait while the step ran
        case Kind::Done:
            break;  // AfterStep finishes it
    }
}

bool RoutineScheduler::FileRoutineWait(std::uint32_t index, RoutineHandle target) {
    if (!IsRunning(target)) return false;  // already over: carry on without suspending
    Hot& h = hot[index];
    h.coroutine.promise().wait = Routine::WaitKind::Routine;
    SetWait(h, Wait::Routine);
    records[index].mark = Time::frameCount;
    // Waiters of routines that never end and are stopped themselves leave stale entries; sweep them.
    if (routineWaiters.size() > 64 && routineWaiters.size() > 2 * std::size_t(waitCounts[int(Wait::Routine)]))
        std::erase_if(routineWaiters, [this](const RoutineWaitEntry& w) { return !Current(w.entry); });
    routineWaiters.push_back({{records[index].sequence, index, h.state.ticket}, target});
    return true;
}

void RoutineScheduler::PushFrameWait(const Entry& e) {
    if (frameQueueFrame != Time::frameCount) {
        frameQueueDue = frameQueue.entries.size();
        frameQueueFrame = Time::frameCount;
    }
    frameQueue.Push(e);
}

void RoutineScheduler::PushTimer(std::vector<TimerEntry>& heap, Wait kind, const TimerEntry& e) {
    // Stopped routines leave their entries behind until they come due; a long wait restarted often
    // would pile them up, so sweep once they outnumber the live ones.
    if (heap.size() > 64 && heap.size() > 2 * std::size_t(waitCounts[int(kind)])) {
        std::erase_if(heap, [this](const TimerEntry& t) { return !Current(t.entry); });
        std::make_heap(heap.begin(), heap.end(), LaterWake<TimerEntry, TimerEntry>);
    }
    heap.push_back(e);
    std::push_heap(heap.begin(), heap.end(), LaterWake<TimerEntry, TimerEntry>);
}

void RoutineScheduler::Prune(Queue& queue, Wait kind) {
    auto& entries = queue.entries;
    if (entries.size() > 64 && entries.size() > 2 * std::size_t(waitCounts[int(kind)]))
        std::erase_if(entries, [this](const Entry& e) { return !Current(e); });
}

void RoutineScheduler::PopDue(std::vector<TimerEntry>& heap, double now, Queue& into) {
    while (!heap.empty() && heap.front().wake <= now + kWaitSlackSeconds) {
        std::pop_heap(heap.begin(), heap.end(), LaterWake<TimerEntry, TimerEntry>);
        Entry e = heap.back().entry;
        heap.pop_back();
        if (Current(e)) into.Push(e);
    }
}

void RoutineScheduler::Finish(std::uint32_t index, bool finishedNaturally) {
    Record& r = records[index];
    Hot& h = hot[index];
    RoutineHandle ended{index, r.generation};
    Routine::Handle coroutine = h.coroutine;
    Unlink(index);
    SetWait(h, Wait::None);
    ++h.state.ticket;
    h.coroutine = nullptr;
    h.state.alive = false;
    h.state.running = false;
    h.state.stopRequested = false;
    r.generation = r.generation == UINT32_MAX ? 1 : r.generation + 1;
    freeRecords.push_back(index);
    --activeCount;
    // The record is already dead, so destructors run here see the routine as over.
    coroutine.destroy();
    if (waitCounts[int(Wait::Routine)] > 0) Release(ended, finishedNaturally);
}

void RoutineScheduler::Release(RoutineHandle ended, bool finishedNaturally) {
    // Take the waiters out first: resuming one may start, stop or await other routines. A few fit on
    // the stack; more than that is rare enough to allocate.
    constexpr std::size_t kInline = 16;
    std::array<Entry, kInline> inlineWaiters;
    std::vector<Entry> moreWaiters;
    std::size_t count = 0;
    std::erase_if(routineWaiters, [&](const RoutineWaitEntry& w) {
        if (!Current(w.entry)) return true;
        if (w.target != ended) return false;
        if (count == kInline) moreWaiters.assign(inlineWaiters.begin(), inlineWaiters.end());
        if (count < kInline)
            inlineWaiters[count] = w.entry;
        else
            moreWaiters.push_back(w.entry);
        ++count;
        return true;
    });
    if (count == 0) return;
    Entry* first = count <= kInline ? inlineWaiters.data() : moreWaiters.data();
    std::sort(first, first + count, EarlierStart<Entry, Entry>);
    for (std::size_t i = 0; i < count; ++i) {
        const Entry e = first[i];
        if (!Current(e)) continue;  // stopped by a waiter released before it
        if (finishedNaturally) {
            Resume(e.index, e.sequence);
            continue;
        }
        // Resumes in the next resume pass: later in this one when the pass has not reached it yet.
        Hot& w = hot[e.index];
        SetWait(w, Wait::Frame);
        records[e.index].mark = Time::frameCount - 1;
        if (inFramePass && e.sequence > passCursor) {
            passExtra.push_back(e);
            std::push_heap(passExtra.begin(), passExtra.end(), LaterStart<Entry, Entry>);
            firstExtra = passExtra.front().sequence;
        } else {
            releasedQueue.Push(e);  // due in the next pass, even one in this frame
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Unlink(handle.index);
    Hot& h = hot[handle.index];
    if (IsCurrentStep(handle.index)) {
        h.state.stopRequested = true;  // destroyed by Resume once the running step suspends
        return;
    }
    Finish(handle.index, false);
}

void RoutineScheduler::StopOwned(RoutineHandle handle, const RoutineOwner* owner) {
    if (IsRunning(handle) && hot[handle.index].owner == owner) Stop(handle);
}

void RoutineScheduler::StopAllOwnedBy(RoutineOwner* owner) {
    // Each stop unlinks the head. Routines started by code that runs while frames are destroyed are
    // linked after the ones that were there, and are left alone.
    std::uint64_t startedBefore = nextSequence;
    while (owner->firstRoutine != RoutineOwner::kNone) {
        std::uint32_t index = owner->firstRoutine;
        const Record& r = records[index];
        if (r.sequence >= startedBefore) break;
        Stop({index, r.generation});
    }
}

void RoutineScheduler::PrefetchOwned(const RoutineOwner& owner) const {
    std::uint32_t index = owner.firstRoutine;
    if (index == RoutineOwner::kNone) return;
    __builtin_prefetch(&records[index]);
    if (void* frame = hot[index].coroutine.address()) __builtin_prefetch(frame);
}

void RoutineScheduler::StopAll() {
    std::uint64_t startedBefore = nextSequence;
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (hot[i].state.alive && r.sequence < startedBefore) Stop({i, r.generation});
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.Empty() || handle.index >= records.size()) return false;
    const Hot& h = hot[handle.index];
    return h.state.alive && records[handle.index].generation == handle.generation && !h.state.stopRequested;
}

void RoutineScheduler::Requeue(const Entry& e) {
    const Record& r = records[e.index];
    switch (hot[e.index].state.wait) {
        case Wait::Frame:
            PushFrameWait(e);
            break;
        case Wait::Until:
            untilQueue.Push(e);
            break;
        case Wait::Scaled:
            PushTimer(scaledTimers, Wait::Scaled, {r.wake, e});
            break;
        case Wait::Realtime:
            PushTimer(realTimers, Wait::Realtime, {r.wake, e});
            break;
        default:
            break;
    }
}

void RoutineScheduler::Visit(const Entry& e) {
    if (!Current(e)) return;  // stopped, or resumed some other way since it was filed
    const Hot& h = hot[e.index];
    // Filed during this frame (before the pass, or in it): due from the next one on.
    if (records[e.index].mark >= Time::frameCount) {
        Requeue(e);
        return;
    }
    if (h.state.wait == Wait::Until) {
        const WaitUntil& until = records[e.index].until;
        if (!until.ready(until.context)) {
            Requeue(e);
            return;
        }
    }
    Resume(e.index, e.sequence);
}

// Inlined by force: out of line, the compiler sees a call without effects and drops it.
[[gnu::always_inline]] inline void RoutineScheduler::Prefetch(const Entry* entries, std::size_t count,
                                                              std::size_t i) const {
    // With many routines a resume waits mostly on memory: its record, its coroutine frame, its owner.
    // Records are fetched two strides ahead, so that one stride ahead their frame and owner addresses
    // can be read without a miss. Only a frame's first line (where the resume starts, the promise):
    // frames of routines started together are neighbours, and the hardware streams the rest. Stale
    // entries are harmless here: a prefetch never faults.
    constexpr std::size_t kStride = 12;
    if (i + 2 * kStride < count) __builtin_prefetch(&hot[entries[i + 2 * kStride].index]);
    if (i + kStride < count) {
        const Hot& h = hot[entries[i + kStride].index];
        __builtin_prefetch(h.coroutine.address());
        __builtin_prefetch(h.owner);  // routines mostly work on their owner's fields
    }
}

void RoutineScheduler::ResumeFrame() {
    if (inFramePass) return;
    inFramePass = true;
    // Called from a step: that step stays running under the whole pass, whose own steps are outermost.
    const std::uint32_t outer = current;
    if (outer != kNone) hot[outer].state.running = true;
    current = kNone;
    // This pass walks everything filed so far; what is filed while it runs goes to the next one.
    pass.entries.clear();
    const std::int64_t frame = Time::frameCount;
    std::vector<Entry>& queued = frameQueue.entries;
    if (frameQueueFrame == frame && frameQueueDue < queued.size()) {
        // Frame waits filed in this frame before the pass are due from the next one: they stay queued.
        pass.entries.assign(queued.begin(), queued.begin() + std::ptrdiff_t(frameQueueDue));
        pass.sorted = frameQueue.sorted;
        queued.erase(queued.begin(), queued.begin() + std::ptrdiff_t(frameQueueDue));
    } else {
        std::swap(pass, frameQueue);
        frameQueue.sorted = true;
    }
    frameQueueFrame = frame;  // all the frame queue holds from here on was filed in this frame
    frameQueueDue = 0;
    for (const Entry& e : releasedQueue.entries) pass.Push(e);
    releasedQueue.entries.clear();
    releasedQueue.sorted = true;
    PopDue(scaledTimers, Time::time, pass);
    PopDue(realTimers, Time::realtimeSinceStartup, pass);
    for (const Entry& e : untilQueue.entries) pass.Push(e);
    untilQueue.entries.clear();
    untilQueue.sorted = true;
    if (!pass.sorted) std::sort(pass.entries.begin(), pass.entries.end(), EarlierStart<Entry, Entry>);

    // Routines that waited a frame and wait one again are the bulk of a pass. Their next entries are
    // written back over the part of the pass already walked, in start order, and become the next
    // frame queue, merged with whatever else was filed meanwhile. Prefetching pays only once what a
    // pass touches outgrows the caches; below that its instructions cost more than it saves.
    constexpr std::size_t kPrefetchFromCount = 4096;
    std::size_t kept = pass.entries.size() >= kPrefetchFromCount ? WalkPass<true>() : WalkPass<false>();
    TakeExtrasBefore(kNoExtra);
    pass.entries.resize(kept);
    MergePassIntoFrameQueue();
    passCursor = 0;
    current = outer;
    if (outer != kNone) hot[outer].state.running = false;
    inFramePass = false;
}

void RoutineScheduler::TakeExtrasBefore(std::uint64_t sequence) {
    while (firstExtra < sequence) {
        std::pop_heap(passExtra.begin(), passExtra.end(), LaterStart<Entry, Entry>);
        const Entry e = passExtra.back();
        passExtra.pop_back();
        firstExtra = passExtra.empty() ? kNoExtra : passExtra.front().sequence;
        passCursor = e.sequence;
        Visit(e);  // may release more into passExtra
    }
}

// The fast path is for a routine that waited a frame: its wait stays Frame while the step runs, so a
// step that ends waiting a frame again needs no count bookkeeping and no switch. Its ticket stays too:
// the entry that led here is used up by the walk itself, so no copy of it is left to go stale, and the
// same entry is written back. Nor is the filing frame kept: every frame wait in the pass is due (those
// filed in this frame were held back when it began), so the mark of a frame wait is never read. Every
// other outcome leaves by the general path, which reads the wait as
// what it left (counts stay balanced, as every change of wait goes through SetWait).
template <bool Prefetching>
std::size_t RoutineScheduler::WalkPass() {
    Entry* const entries = pass.entries.data();  // the pass itself is never added to while it is walked
    Entry* const end = entries + pass.entries.size();
    Entry* kept = entries;
    for (const Entry* e = entries; e != end; ++e) {
        if constexpr (Prefetching) Prefetch(entries, std::size_t(end - entries), std::size_t(e - entries));
        // `current` still names the last step resumed here, which is over; anything that may stop or
        // resume routines is told that no step runs.
        if (firstExtra < e->sequence) [[unlikely]] {
            current = kNone;
            TakeExtrasBefore(e->sequence);
        }
        passCursor = e->sequence;
        // One compare for all of it: current ticket, waiting a frame, alive, not running, no stop asked.
        const std::uint64_t due = std::bit_cast<std::uint64_t>(State{e->ticket, Wait::Frame, true, false, false});
        if (std::bit_cast<std::uint64_t>(hot[e->index].state) != due) [[unlikely]] {
            current = kNone;
            Visit(*e);
            continue;
        }
        const Routine::Handle coroutine = hot[e->index].coroutine;
        current = e->index;
        coroutine.resume();
        // Read again rather than kept across the step: the step may have started routines and moved
        // the records, and the entry is at hand in the pass.
        // Unchanged state: not stopped, no other wait filed. A finished step's wait reads Done.
        if (std::bit_cast<std::uint64_t>(hot[e->index].state) == due &&
            coroutine.promise().wait == Routine::WaitKind::Frame) [[likely]] {
            *kept++ = *e;
        } else {
            current = kNone;
            AfterStep(e->index, e->sequence, coroutine);
        }
    }
    current = kNone;
    return std::size_t(kept - entries);
}

void RoutineScheduler::MergePassIntoFrameQueue() {
    if (pass.entries.empty()) return;
    if (frameQueue.entries.empty()) {
        std::swap(pass.entries, frameQueue.entries);
        frameQueue.sorted = true;
        return;
    }
    // Others filed frame waits during the pass (routines started, released or resumed another way):
    // few, as a rule, so sort them and merge in linear time rather than sort the whole queue later.
    if (!frameQueue.sorted)
        std::sort(frameQueue.entries.begin(), frameQueue.entries.end(), EarlierStart<Entry, Entry>);
    mergeScratch.clear();
    std::merge(pass.entries.begin(), pass.entries.end(), frameQueue.entries.begin(), frameQueue.entries.end(),
               std::back_inserter(mergeScratch), EarlierStart<Entry, Entry>);
    std::swap(mergeScratch, frameQueue.entries);
    frameQueue.sorted = true;
}

void RoutineScheduler::ResumePhysicsStep() {
    if (inPhysicsPass || physicsQueue.entries.empty()) return;
    inPhysicsPass = true;
    physicsPass.entries.clear();
    std::swap(physicsPass, physicsQueue);
    physicsQueue.sorted = true;
    if (!physicsPass.sorted)
        std::sort(physicsPass.entries.begin(), physicsPass.entries.end(), EarlierStart<Entry, Entry>);
    for (const Entry& e : physicsPass.entries) {
        if (!Current(e)) continue;
        if (records[e.index].mark >= Time::physicsStepCount) {
            physicsQueue.Push(e);  // filed after this step began: waits for the next one
            continue;
        }
        Resume(e.index, e.sequence);
    }
    inPhysicsPass = false;
}

}  // namespace platform
