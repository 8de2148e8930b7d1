// What the routine scheduler keeps on each owner: the owner's routines, linked through their records,
// so stopping one owner's routines (on disable, deactivation or destruction) never walks anyone else's.
#pragma once

#include <cstdint>

namespace platform {

class RoutineOwner {
protected:
    RoutineOwner() = default;
    ~RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) = delete;
    RoutineOwner& operator=(const RoutineOwner&) = delete;

private:
    friend class RoutineScheduler;
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);
    std::uint32_t firstRoutine = kNone;  // oldest first
    std::uint32_t lastRoutine = kNone;
};

}  // namespace platform
