// The registered overlay drawers, for the renderer (internal to platform/render).
#pragma once

#include <vector>

namespace platform {

class OverlayDrawer;

/// Drawers in registration order.
std::vector<OverlayDrawer*>& OverlayDrawers();

}  // namespace platform
