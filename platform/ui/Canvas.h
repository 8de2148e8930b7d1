// The root of a UI tree. A root canvas in screen-space overlay mode fills the screen: its node sits at the
// screen's centre with its scale set to the scaler's factor, so a UI element's world position is its
// screen position in pixels. A world-space canvas is an ordinary rectangle in the scene: every camera
// whose culling mask holds the canvas node's layer draws it, behind nearer meshes; pointers reach it
// through the main camera. Overlay canvases draw over everything, after all cameras; within each kind a
// higher sort order draws on top. A canvas under another canvas belongs to the root canvas above it.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

class Graphic;
class Scene;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
ENUM_NAMES(RenderMode, "ScreenSpaceOverlay", "WorldSpace")

class Canvas : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
    }

    /// No enabled canvas above this one.
    bool IsRootCanvas() const;
    /// The outermost enabled canvas at or above this one.
    Canvas& RootCanvas();
    /// Sort order of the root canvas (higher draws and hits on top).
    int EffectiveSortingOrder() { return RootCanvas().sortingOrder; }
    /// Pixels per canvas unit of the root canvas, as of its last layout.
    float ScaleFactor() { return RootCanvas().scaleFactor; }

    /// Root overlay canvases: fits the canvas to the screen (Screen::width/height) with the scaler's
    /// factor. Then lays out the grids below the canvas. Cheap when nothing changed.
    void UpdateLayout();
    /// Active, enabled graphics under this canvas in drawing order (hierarchy order), appended to `out`.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    /// Screen pixels (y up) of a world point as this canvas is seen; false when it cannot be seen
    /// (a world-space canvas without a main camera, or behind it).
    bool WorldToScreen(vec3 world, vec2& screen) const;

    /// The active root canvases of `scene` in drawing order (bottom first), appended to `out`.
    static void CollectRootCanvases(Scene& scene, std::vector<Canvas*>& out);

    void OnCreate() override;
    void OnEnable() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher draws on top; only root canvases' orders count.
    int sortingOrder = 0;

private:
    float scaleFactor = 1;
};

}  // namespace platform
