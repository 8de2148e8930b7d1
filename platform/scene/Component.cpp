/*
 * Holds the members that need Node's full definition.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Node.h"

namespace platform {

Scene& Component::GetScene() const { return node->GetScene(); }

bool Component::IsActiveAndEnabled() const {
    // A component awaiting destruction counts as inactive at once, whatever its enabled flag.
    return !destroying && EnabledSelf() && node->ActiveInHierarchy();
}

}  // namespace platform
