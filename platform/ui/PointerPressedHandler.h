// Implemented by a component that wants pointer pressed events from the event system.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class PointerPressedHandler {
public:
    virtual ~PointerPressedHandler() = default;
    /// Called when the pointer goes down over this element or a child without a pressed handler of its own.
    virtual void OnPointerPressed(const PointerEventData& eventData) = 0;
};

}  // namespace platform
