// The scene's UI input: hit-tests raycast-target graphics under the primary pointer and delivers pointer
// pressed, released and click events. Pressed goes to the first node up the parent chain from the
// topmost hit that has a pressed handler (or, lacking one, a click handler); released goes to the node
// that got the press, wherever the pointer is then; a click is raised when the release finds the same
// click handler the press found. A canvas adds this system to its scene when it is created.
#pragma once

#include <vector>

#include "platform/scene/SceneSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace platform {

class Canvas;
class Graphic;
class Scene;

class EventSystem : public SceneSystem {
public:
    explicit EventSystem(Scene& scene) : scene(scene) {}

    /// Every raycast-target graphic under `screenPoint` (pixels, y up), topmost first: overlay canvases
    /// over world-space ones, higher sort order first, then later in the hierarchy first. `out` is
    /// cleared first.
    void RaycastAll(vec2 screenPoint, std::vector<RaycastResult>& out);
    /// Some UI graphic is under `screenPoint`.
    bool IsPointerOverUI(vec2 screenPoint);

    /// Delivers a press / release at `screenPoint`, as the frame's pointer phase does from Input.
    void ProcessPress(vec2 screenPoint);
    void ProcessRelease(vec2 screenPoint);
    /// Node that holds the current press; null when the pointer is up or pressed over nothing.
    Node* PressedNode() const { return pressNode; }
    /// Node that took the latest press, kept after its release (a press and release within one frame
    /// leave no PressedNode); null when that press hit nothing.
    Node* LastPressedNode() const { return lastPressNode; }

    /// Reads the primary pointer from Input (frame phase 4).
    void PointerEvents() override;
    /// Forgets a pressed node that is about to be destroyed.
    void EndOfFrame() override;

private:
    Node* TopmostHit(vec2 screenPoint);

    Scene& scene;
    bool pointerDown = false;
    Node* pressNode = nullptr;
    Node* clickNode = nullptr;
    Node* lastPressNode = nullptr;
    vec2 pressPosition{0};
    // Scratch reused every frame.
    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
    std::vector<RaycastResult> hits;
};

}  // namespace platform
