#include "game/character/ContactTracking.h"

#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "standard/util/TimeExtensions.h"

namespace game {

bool ReportContact(platform::Node* other, const platform::Node& detectorNode, const platform::Node& character,
                   float& contactLostTime, platform::Node*& contactObject) {
    if (!other || other == &detectorNode) return false;
    // The mouth's volume overlaps the character's own head; touching oneself is no contact.
    if (other->IsChildOf(character)) return false;
    contactLostTime = 0;
    if (other == contactObject) return false;
    contactObject = other;
    return true;
}

// Counted in physics steps, as a contact detector set to detect at physics steps reports at each one: a
// contact lasts as many steps at any frame rate. Sums of steps land a hair off the threshold; this much
// counts as on it.
constexpr float kStepSumSlack = 1e-4f;

platform::Routine ContactEndRoutine(float& contactLostTime, platform::Node*& contactObject,
                                    const platform::Action<>& onContactEnd) {
    using standard::TimeExtensions::PhysicsStepWait;
    if (contactLostTime + kStepSumSlack < kContactEndSeconds) co_await PhysicsStepWait();
    while (true) {
        contactLostTime += platform::Time::fixedDeltaTime;
        if (contactLostTime + kStepSumSlack >= kContactEndSeconds) break;
        co_await PhysicsStepWait();
    }
    contactObject = nullptr;
    onContactEnd();
}

}  // namespace game
