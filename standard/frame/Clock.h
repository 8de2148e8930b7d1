// The one source of the local date and time for the library's day checks, so tests can set the date.
#pragma once

#include "standard/frame/DateTime.h"

namespace standard {

class Clock {
public:
    virtual ~Clock() = default;
    /// The current local date and time.
    virtual DateTime Now() const = 0;

    /// The clock in use: the one set, else the system's local time.
    static const Clock& Current();
    /// Uses `clock` (not owned; must outlive its use); null restores the system clock.
    static void SetCurrent(const Clock* clock);
};

}  // namespace standard
