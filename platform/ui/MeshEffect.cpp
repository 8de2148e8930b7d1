/*
 * Marks the graphic on the effect's node dirty, so its next update rebuilds the mesh; without a
 * graphic nothing happens.
 */
#include "platform/ui/MeshEffect.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Graphic.h"

namespace platform {

Graphic* MeshEffect::TargetGraphic() const {
    return GetComponent<Graphic>();
}

void MeshEffect::Invalidate() {
    if (Graphic* g = TargetGraphic()) g->SetVerticesDirty();
}

}  // namespace platform

REGISTER_COMPONENT(platform::MeshEffect, Behaviour)
