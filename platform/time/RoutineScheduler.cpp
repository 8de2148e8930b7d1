#include "platform/time/RoutineScheduler.h"

#include <algorithm>
#include <array>
#include <cassert>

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

RoutineScheduler::Entry RoutineScheduler::EntryOf(std::uint32_t index) const {
    const Record& r = records[index];
    return {r.sequence, index, r.ticket};
}

void RoutineScheduler::SetWait(Record& r, Wait wait) {
    --waitCounts[int(r.wait)];
    r.wait = wait;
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
        ++waitCounts[int(Wait::None)];
    }
    Record& r = records[index];
    r.coroutine = routine.Release();
    r.owner = owner;
    r.sequence = nextSequence++;
    r.alive = true;
    r.running = false;
    r.stopRequested = false;
    r.coroutine.promise().scheduler = this;
    r.coroutine.promise().record = index;
    if (owner) Link(index);
    ++activeCount;
    RoutineHandle handle{index, r.generation};
    if (slot) *slot = handle;
    Resume(index);
    return handle;
}

void RoutineScheduler::Link(std::uint32_t index) {
    Record& r = records[index];
    RoutineOwner& o = *r.owner;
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
    if (!r.owner) return;
    RoutineOwner& o = *r.owner;
    (r.prevOwned != kNone ? records[r.prevOwned].nextOwned : o.firstRoutine) = r.nextOwned;
    (r.nextOwned != kNone ? records[r.nextOwned].prevOwned : o.lastRoutine) = r.prevOwned;
    r.prevOwned = r.nextOwned = kNone;
    r.owner = nullptr;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Record* r = &records[index];
    r->running = true;
    ++r->ticket;  // whatever entry led here is used up
    SetWait(*r, Wait::None);
    Routine::Handle coroutine = r->coroutine;
    coroutine.resume();
    r = &records[index];  // the step may have started routines and moved the records
    r->running = false;
    // A routine that reached its end finished, even when code on the way out (a local's destructor)
    // stopped it: the routines awaiting it resume at once.
    if (coroutine.done())
        Finish(index, true);
    else if (r->stopRequested)
        Finish(index, false);
    else
        File(index);
}

void RoutineScheduler::File(std::uint32_t index) {
    using Kind = Routine::WaitKind;
    Record& r = records[index];
    const Routine::promise_type& p = r.coroutine.promise();
    switch (p.wait) {
        case Kind::Frame:
            SetWait(r, Wait::Frame);
            r.mark = Time::frameCount;
            frameQueue.Push(EntryOf(index));
            break;
        case Kind::Scaled:
        case Kind::Realtime: {
            bool scaled = p.wait == Kind::Scaled;
            SetWait(r, scaled ? Wait::Scaled : Wait::Realtime);
            r.mark = Time::frameCount;
            r.wake = (scaled ? Time::time : Time::realtimeSinceStartup) + double(p.seconds);
            PushTimer(scaled ? scaledTimers : realTimers, r.wait, {r.wake, EntryOf(index)});
            break;
        }
        case Kind::Physics:
            SetWait(r, Wait::Physics);
            r.mark = Time::physicsStepCount;
            Prune(physicsQueue, Wait::Physics);
            physicsQueue.Push(EntryOf(index));
            break;
        case Kind::Until:
            assert(p.until.ready && "WaitUntil needs a ready function");
            r.mark = Time::frameCount;
            if (p.until.ready) {
                SetWait(r, Wait::Until);
                r.until = p.until;
                untilQueue.Push(EntryOf(index));
            } else {
                SetWait(r, Wait::Frame);
                frameQueue.Push(EntryOf(index));
            }
            break;
        case Kind::Routine:
            break;  // filed by FileRoutineWait while the step ran
    }
}

bool RoutineScheduler::FileRoutineWait(std::uint32_t index, RoutineHandle target) {
    if (!IsRunning(target)) return false;  // already over: carry on without suspending
    Record& r = records[index];
    r.coroutine.promise().wait = Routine::WaitKind::Routine;
    SetWait(r, Wait::Routine);
    r.mark = Time::frameCount;
    // Waiters of routines that never end and are stopped themselves leave stale entries; sweep them.
    if (routineWaiters.size() > 64 && routineWaiters.size() > 2 * std::size_t(waitCounts[int(Wait::Routine)]))
        std::erase_if(routineWaiters, [this](const RoutineWaitEntry& w) { return !Current(w.entry); });
    routineWaiters.push_back({EntryOf(index), target});
    return true;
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
    RoutineHandle ended{index, r.generation};
    Routine::Handle coroutine = r.coroutine;
    Unlink(index);
    SetWait(r, Wait::None);
    ++r.ticket;
    r.coroutine = nullptr;
    r.alive = false;
    r.running = false;
    r.stopRequested = false;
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
            Resume(e.index);
            continue;
        }
        // Resumes in the next resume pass: later in this one when the pass has not reached it yet.
        Record& w = records[e.index];
        SetWait(w, Wait::Frame);
        w.mark = Time::frameCount - 1;
        if (inFramePass && e.sequence > passCursor) {
            passExtra.push_back(e);
            std::push_heap(passExtra.begin(), passExtra.end(), LaterStart<Entry, Entry>);
        } else {
            frameQueue.Push(e);
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Unlink(handle.index);
    Record& r = records[handle.index];
    if (r.running) {
        r.stopRequested = true;  // destroyed by Resume once the running step suspends
        return;
    }
    Finish(handle.index, false);
}

void RoutineScheduler::StopOwned(RoutineHandle handle, const RoutineOwner* owner) {
    if (IsRunning(handle) && records[handle.index].owner == owner) Stop(handle);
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

void RoutineScheduler::StopAll() {
    std::uint64_t startedBefore = nextSequence;
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (r.alive && r.sequence < startedBefore) Stop({i, r.generation});
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.Empty() || handle.index >= records.size()) return false;
    const Record& r = records[handle.index];
    return r.alive && r.generation == handle.generation && !r.stopRequested;
}

void RoutineScheduler::Requeue(const Entry& e) {
    Record& r = records[e.index];
    switch (r.wait) {
        case Wait::Frame:
            frameQueue.Push(e);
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
    Record& r = records[e.index];
    // Filed during this frame (before the pass, or in it): due from the next one on.
    if (r.mark >= Time::frameCount || (r.wait == Wait::Until && !r.until.ready(r.until.context))) {
        Requeue(e);
        return;
    }
    Resume(e.index);
}

void RoutineScheduler::ResumeFrame() {
    if (inFramePass) return;
    inFramePass = true;
    // This pass walks everything filed so far; what is filed while it runs goes to the next one.
    pass.entries.clear();
    std::swap(pass, frameQueue);
    frameQueue.sorted = true;
    PopDue(scaledTimers, Time::time, pass);
    PopDue(realTimers, Time::realtimeSinceStartup, pass);
    for (const Entry& e : untilQueue.entries) pass.Push(e);
    untilQueue.entries.clear();
    untilQueue.sorted = true;
    if (!pass.sorted) std::sort(pass.entries.begin(), pass.entries.end(), EarlierStart<Entry, Entry>);

    auto takeExtra = [this] {
        std::pop_heap(passExtra.begin(), passExtra.end(), LaterStart<Entry, Entry>);
        Entry e = passExtra.back();
        passExtra.pop_back();
        passCursor = e.sequence;
        Visit(e);
    };
    for (const Entry& e : pass.entries) {
        while (!passExtra.empty() && passExtra.front().sequence < e.sequence) takeExtra();
        passCursor = e.sequence;
        Visit(e);
    }
    while (!passExtra.empty()) takeExtra();
    passCursor = 0;
    inFramePass = false;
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
        Resume(e.index);
    }
    inPhysicsPass = false;
}

}  // namespace platform
