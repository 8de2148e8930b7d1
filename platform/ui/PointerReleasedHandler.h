// Implemented by a component that wants pointer released events from the event system.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class PointerReleasedHandler {
public:
    virtual ~PointerReleasedHandler() = default;
    /// Called when the pointer goes up after a press that this element received, wherever the pointer is.
    virtual void OnPointerReleased(const PointerEventData& eventData) = 0;
};

}  // namespace platform
