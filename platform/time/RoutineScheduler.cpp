#include "platform/time/RoutineScheduler.h"

#include <cassert>

#include "platform/time/Time.h"

namespace platform {
namespace {

// Scaled and real clocks are sums of per-frame floats; without a little slack a wait of exactly
// N frames' worth of seconds could come due one frame late.
constexpr double kWaitSlackSeconds = 1e-5;

}  // namespace

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner, RoutineHandle* slot) {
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
    }
    Record& r = records[index];
    r.coroutine = routine.Release();
    r.owner = owner;
    r.alive = true;
    r.running = false;
    r.stopRequested = false;
    r.wait = Wait::None;
    r.coroutine.promise().scheduler = this;
    r.coroutine.promise().record = index;
    ++activeCount;
    // Routines that start and end between frames would otherwise grow the list without bound.
    if (passDepth == 0 && deadEntries > 32 && deadEntries * 2 > order.size()) CompactOrder();
    order.push_back({index, r.generation});
    RoutineHandle handle{index, r.generation};
    if (slot) *slot = handle;
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Record& r = records[index];
    r.running = true;
    if (r.wait == Wait::Routine) --routineWaits;
    r.wait = Wait::None;
    r.coroutine.resume();
    r.running = false;
    if (r.coroutine.done() || r.stopRequested) Finish(index, !r.stopRequested);
}

void RoutineScheduler::Finish(std::uint32_t index, bool finishedNaturally) {
    Record& r = records[index];
    RoutineHandle ended{index, r.generation};
    if (r.wait == Wait::Routine) --routineWaits;
    r.wait = Wait::None;
    r.coroutine.destroy();
    r.coroutine = nullptr;
    r.alive = false;
    r.owner = nullptr;
    r.generation = r.generation == UINT32_MAX ? 1 : r.generation + 1;
    freeRecords.push_back(index);
    --activeCount;
    ++deadEntries;
    orderDirty = true;
    if (routineWaits == 0) return;

    // Release the routines that awaited this one. Index loop: resuming one may start more routines.
    ++passDepth;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto [waiter, generation] = order[i];
        Record& w = records[waiter];
        if (!w.alive || w.generation != generation || w.wait != Wait::Routine || w.awaited != ended) continue;
        if (finishedNaturally && !w.running) {
            Resume(waiter);
        } else {
            --routineWaits;
            w.wait = Wait::Frame;
            w.waitFrame = Time::frameCount - 1;
        }
    }
    --passDepth;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Record& r = records[handle.index];
    if (r.running) {
        r.stopRequested = true;  // destroyed by Resume once the running step suspends
        return;
    }
    Finish(handle.index, false);
}

void RoutineScheduler::StopOwned(RoutineHandle handle, const Behaviour* owner) {
    if (IsRunning(handle) && records[handle.index].owner == owner) Stop(handle);
}

void RoutineScheduler::StopAllOwnedBy(const Behaviour* owner) {
    if (activeCount == 0) return;
    ++passDepth;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto [index, generation] = order[i];
        Record& r = records[index];
        if (r.alive && r.generation == generation && r.owner == owner) Stop({index, generation});
    }
    --passDepth;
}

void RoutineScheduler::StopAll() {
    ++passDepth;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto [index, generation] = order[i];
        if (records[index].alive && records[index].generation == generation) Stop({index, generation});
    }
    --passDepth;
    CompactOrder();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.Empty() || handle.index >= records.size()) return false;
    const Record& r = records[handle.index];
    return r.alive && r.generation == handle.generation && !r.stopRequested;
}

bool RoutineScheduler::IsDue(const Record& r) const {
    if (r.running || r.waitFrame >= Time::frameCount) return false;
    switch (r.wait) {
        case Wait::Frame: return true;
        case Wait::Scaled: return Time::time + kWaitSlackSeconds >= r.wakeTime;
        case Wait::Realtime: return Time::realtimeSinceStartup + kWaitSlackSeconds >= r.wakeTime;
        case Wait::Until: return r.until.ready(r.until.context);
        default: return false;
    }
}

void RoutineScheduler::ResumeFrame() {
    // Routines started during this pass are appended and were filed this frame, so they are not due.
    ++passDepth;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto [index, generation] = order[i];
        Record& r = records[index];
        if (r.alive && r.generation == generation && IsDue(r)) Resume(index);
    }
    --passDepth;
    CompactOrder();
}

void RoutineScheduler::ResumePhysicsStep() {
    ++passDepth;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto [index, generation] = order[i];
        Record& r = records[index];
        if (r.alive && r.generation == generation && !r.running && r.wait == Wait::Physics &&
            r.waitStep < Time::physicsStepCount)
            Resume(index);
    }
    --passDepth;
}

void RoutineScheduler::FileWait(std::uint32_t index, Routine::WaitAwaiter::Kind kind, float seconds,
                                WaitUntil until) {
    using Kind = Routine::WaitAwaiter::Kind;
    Record& r = records[index];
    r.waitFrame = Time::frameCount;
    r.waitStep = Time::physicsStepCount;
    switch (kind) {
        case Kind::Frame: r.wait = Wait::Frame; break;
        case Kind::Scaled:
            r.wait = Wait::Scaled;
            r.wakeTime = Time::time + double(seconds);
            break;
        case Kind::Realtime:
            r.wait = Wait::Realtime;
            r.wakeTime = Time::realtimeSinceStartup + double(seconds);
            break;
        case Kind::Physics: r.wait = Wait::Physics; break;
        case Kind::Until:
            assert(until.ready && "WaitUntil needs a ready function");
            r.wait = until.ready ? Wait::Until : Wait::Frame;
            r.until = until;
            break;
    }
}

bool RoutineScheduler::FileRoutineWait(std::uint32_t index, RoutineHandle target) {
    if (!IsRunning(target)) return false;  // already over: carry on without suspending
    Record& r = records[index];
    r.wait = Wait::Routine;
    ++routineWaits;
    r.awaited = target;
    r.waitFrame = Time::frameCount;
    return true;
}

void RoutineScheduler::CompactOrder() {
    if (!orderDirty || passDepth > 0) return;
    std::erase_if(order, [this](const OrderEntry& e) {
        const Record& r = records[e.index];
        return !r.alive || r.generation != e.generation;
    });
    orderDirty = false;
    deadEntries = 0;
}

}  // namespace platform
