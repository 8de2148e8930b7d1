#pragma once

namespace platform {

/// How a force handed to a rigid body is applied over the next physics step.
enum class ForceMode {
    Force,           // newtons, spread over the step and divided by the mass
    Acceleration,    // metres per second squared, independent of the mass
    Impulse,         // newton-seconds, applied at once and divided by the mass
    VelocityChange,  // metres per second, applied at once, independent of the mass
};

}  // namespace platform
