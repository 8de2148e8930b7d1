/*
 * Keeps the list of overlay drawers that Renderer runs through in each frame.
 */
#include "platform/render/OverlayDrawer.h"

#include <algorithm>
#include <vector>

#include "platform/render/OverlayDrawers.h"

namespace platform {

std::vector<OverlayDrawer*>& OverlayDrawers() {
    static std::vector<OverlayDrawer*> drawers;
    return drawers;
}

// The list does not own its drawers: one must be unregistered before it is destroyed.
void RegisterOverlayDrawer(OverlayDrawer* drawer) {
    auto& drawers = OverlayDrawers();
    if (drawer && std::find(drawers.begin(), drawers.end(), drawer) == drawers.end())
        drawers.push_back(drawer);
}

void UnregisterOverlayDrawer(OverlayDrawer* drawer) {
    std::erase(OverlayDrawers(), drawer);
}

}  // namespace platform
