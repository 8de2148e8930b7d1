#pragma once

#include "platform/scene/Behaviour.h"

namespace standard {

/// The display's fixed scale factor.
class DeviceDisplay : public platform::Behaviour {
public:
    static constexpr float scaleFactor = 1.0f;
    bool HasFrameHooks() const override { return false; }
};

}  // namespace standard
