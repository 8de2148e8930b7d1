/*
 * Keeps one wait object per length in a map that only grows, and converts seconds to physics
 * steps.
 */
#include "standard/util/TimeExtensions.h"

#include <cmath>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace standard::TimeExtensions {
namespace {

using WaitMap = std::unordered_map<float, platform::WaitForSeconds, FloatComparer, FloatComparer>;

WaitMap& Waits() {
    // Built on the first call, with room for 100 lengths before it has to rehash.
    static WaitMap waits = [] {
        WaitMap m;
        m.reserve(100);
        return m;
    }();
    return waits;
}

}  // namespace

const platform::WaitForSeconds& CachedWait(float seconds) {
    // NaN equals no key, so each request would cache one more wait for ever.
    if (std::isnan(seconds)) {
        static const platform::WaitForSeconds nextFrame{0};
        platform::LogWarning("CachedWait: a wait of NaN seconds is refused; it resumes on the next frame");
        return nextFrame;
    }
    WaitMap& waits = Waits();
    auto it = waits.find(seconds);
    // The returned reference stays good as more lengths are added: unordered_map does not move its
    // elements when it rehashes, and nothing here erases them.
    if (it == waits.end()) it = waits.emplace(seconds, platform::WaitForSeconds{seconds}).first;
    return it->second;
}

const platform::WaitForPhysicsStep& PhysicsStepWait() {
    static const platform::WaitForPhysicsStep wait{};
    return wait;
}

int PhysicsSteps(float seconds) {
    float step = platform::Time::fixedDeltaTime;
    // Written as negated comparisons so that NaN also gives 0, as zero and negative values do.
    if (!(step > 0) || !(seconds > 0)) return 0;
    // With a step of 0.02, 0.5 s gives 25 and 0.035 s (1.75 steps) gives 2.
    return static_cast<int>(std::lround(seconds / step));
}

std::size_t CachedWaitCount() {
    return Waits().size();
}

}  // namespace standard::TimeExtensions
