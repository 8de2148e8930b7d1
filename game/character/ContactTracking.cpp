#include "game/character/ContactTracking.h"

#include "platform/scene/Node.h"
#include "platform/time/Time.h"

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

platform::Routine ContactEndRoutine(float& contactLostTime, platform::Node*& contactObject,
                                    const platform::Action<>& onContactEnd) {
    if (contactLostTime < kContactEndSeconds) co_await platform::NextFrame{};
    while (true) {
        contactLostTime += platform::Time::deltaTime;
        if (contactLostTime >= kContactEndSeconds) break;
        co_await platform::NextFrame{};
    }
    contactObject = nullptr;
    onContactEnd();
}

}  // namespace game
