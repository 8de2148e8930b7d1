// Seam between the renderer and screen-space drawing that comes after the cameras (UI canvases).
// The renderer calls every registered drawer once per frame, after all cameras have drawn, with the GL
// context current and the viewport covering the whole drawable.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

class Scene;

class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    /// Draws `scene`'s overlays; `drawableSize` is in pixels.
    virtual void DrawOverlays(Scene& scene, glm::ivec2 drawableSize) = 0;
};

/// Adds a drawer for every later frame (drawers run in registration order); null is ignored.
void RegisterOverlayDrawer(OverlayDrawer* drawer);
/// Removes a drawer; unknown ones are ignored.
void UnregisterOverlayDrawer(OverlayDrawer* drawer);

}  // namespace platform
