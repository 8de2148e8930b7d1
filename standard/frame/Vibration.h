#pragma once

#include <cstdint>

namespace standard {

/// The phone's vibrator.
class Vibration {
public:
    /// Vibrates for `milliseconds`.
    static void Vibrate(int64_t milliseconds);
};

}  // namespace standard
