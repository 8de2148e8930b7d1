/*
 * Picks the layout for the device's screen class at creation, applies it and keeps a copy of it.
 */
#include "standard/ui/ResolutionResolver.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace standard {

void ResolutionResolver::OnCreate() {
    // Both targets are set before Init, since ChangePositionAndScale skips the layout when either
    // is null.
    trans = &GetNode();
    rectTrans = GetComponent<platform::RectTransform>();
    Init();
}

void ResolutionResolver::Init() {
    if (initialized) return;
    initialized = true;
    if (const ResolutionInfo* info = ResolutionInfo::ForScreen(standard, galaxy, galaxyTab, ipad))
        ChangePositionAndScale(*info);
}

void ResolutionResolver::ChangePositionAndScale(const ResolutionInfo& info) {
    // Recorded even when there is no rectangle to apply it to.
    curResolutionInfo = info;
    if (trans && rectTrans) info.ApplyTo(*trans, *rectTrans);
}

}  // namespace standard

REGISTER_COMPONENT(standard::ResolutionResolver, Behaviour)
