// Seam between the renderer and the UI it draws without knowing it. Inside each camera's pass, after the
// camera's meshes, the renderer calls DrawInCamera (world-space UI, depth-tested against the scene, into
// the camera's target); after all cameras it calls DrawOverlays with the viewport covering the whole
// drawable (screen-space UI over everything). The GL context is current in both.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

class Camera;
class Scene;

class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    /// Draws `scene`'s overlays; `drawableSize` is in pixels.
    virtual void DrawOverlays(Scene& scene, glm::ivec2 drawableSize) = 0;
    /// Draws what of `scene` `camera` sees besides meshes. The camera's target is bound, its viewport
    /// set, its depth buffer holds the meshes it drew; the drawer leaves depth testing on.
    virtual void DrawInCamera(Scene& scene, const Camera& camera) {
        (void)scene;
        (void)camera;
    }
};

/// Adds a drawer for every later frame (drawers run in registration order); null is ignored.
void RegisterOverlayDrawer(OverlayDrawer* drawer);
/// Removes a drawer; unknown ones are ignored.
void UnregisterOverlayDrawer(OverlayDrawer* drawer);

}  // namespace platform
