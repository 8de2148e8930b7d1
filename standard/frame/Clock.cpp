/*
 * Answers with the local time through a replaceable pointer, falling back to a built-in clock when
 * none is set.
 */
#include "standard/frame/Clock.h"

#include <ctime>

namespace standard {

namespace {

class SystemClock : public Clock {
public:
    DateTime Now() const override {
        std::time_t now = std::time(nullptr);
        // The fields count years from 1900 and months from 0, hence the additions below.
        std::tm parts{};
        localtime_r(&now, &parts);
        // A leap second reads as the second before it.
        return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                parts.tm_hour,        parts.tm_min,     parts.tm_sec > 59 ? 59 : parts.tm_sec};
    }
};

// Returned by reference so that SetCurrent can assign through it.
const Clock*& Override() {
    static const Clock* clock = nullptr;
    return clock;
}

}  // namespace

const Clock& Clock::Current() {
    static const SystemClock system;
    const Clock* set = Override();
    return set ? *set : system;
}

void Clock::SetCurrent(const Clock* clock) {
    Override() = clock;
}

}  // namespace standard
