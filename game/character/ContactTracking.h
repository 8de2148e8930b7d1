// The contact bookkeeping both generations of the posable character share: which node the character's
// contact detector touches, and the short wait after the last report before the contact ends.
#pragma once

#include "platform/core/Action.h"
#include "platform/time/Routine.h"

namespace platform {
class Node;
}

namespace game {

/// Seconds without a report after which a contact ends.
inline constexpr float kContactEndSeconds = 0.1f;

/// A report of `other` by the detector on `detectorNode` of the character under `character`: reports
/// of the detector's own node or of the character's own nodes are no contact (false, nothing changed).
/// Otherwise the time since the last report is reset, and true is returned when `other` is a new
/// contact node (it becomes `contactObject`); the caller then raises its begin callback and restarts
/// ContactEndRoutine.
bool ReportContact(platform::Node* other, const platform::Node& detectorNode, const platform::Node& character,
                   float& contactLostTime, platform::Node*& contactObject);

/// Adds each physics step's time to `contactLostTime` until kContactEndSeconds pass without a report, then
/// empties `contactObject` and raises `onContactEnd`. The references must outlive the routine (fields of
/// the component that owns it).
platform::Routine ContactEndRoutine(float& contactLostTime, platform::Node*& contactObject,
                                    const platform::Action<>& onContactEnd);

}  // namespace game
