// Implemented by a component that wants pointer click events from the event system.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    /// Called when the pointer went down and up over this element (the same handler found both times).
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace platform
