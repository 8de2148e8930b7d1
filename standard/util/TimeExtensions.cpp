#include "standard/util/TimeExtensions.h"

#include <unordered_map>

namespace standard::TimeExtensions {
namespace {

using WaitMap = std::unordered_map<float, platform::WaitForSeconds, FloatComparer, FloatComparer>;

WaitMap& Waits() {
    static WaitMap waits = [] {
        WaitMap m;
        m.reserve(100);
        return m;
    }();
    return waits;
}

}  // namespace

const platform::WaitForSeconds& CachedWait(float seconds) {
    WaitMap& waits = Waits();
    auto it = waits.find(seconds);
    if (it == waits.end()) it = waits.emplace(seconds, platform::WaitForSeconds{seconds}).first;
    return it->second;
}

const platform::WaitForPhysicsStep& PhysicsStepWait() {
    static const platform::WaitForPhysicsStep wait{};
    return wait;
}

std::size_t CachedWaitCount() { return Waits().size(); }

}  // namespace standard::TimeExtensions
