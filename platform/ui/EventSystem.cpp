/*
 * Turns the primary mouse button into pressed, released and click calls on UI nodes. Each hit test
 * rebuilds the list of graphics under the point from the scene's root canvases, and the topmost
 * one starts a walk up its parents to the node that handles the event. ProcessPress stores the
 * nodes it finds and ProcessRelease consumes them. EndOfFrame drops those being destroyed, so it
 * has to run while they still exist.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/app/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/PointerPressedHandler.h"
#include "platform/ui/PointerReleasedHandler.h"

namespace platform {

namespace {

// Calls `f` with every active, enabled component of `node` that implements Handler; returns how many.
template <class Handler, class F>
int ForEachHandler(Node& node, F&& f) {
    int count = 0;
    for (int i = 0; i < node.ComponentCount(); ++i) {
        Component& c = node.ComponentAt(i);
        if (auto* h = dynamic_cast<Handler*>(&c); h && c.IsActiveAndEnabled() && !c.IsDestroying()) {
            ++count;
            f(*h);
        }
    }
    return count;
}

template <class Handler>
bool HasHandler(Node& node) {
    return ForEachHandler<Handler>(node, [](Handler&) {}) > 0;
}

template <class Handler>
Node* FindUp(Node* node) {
    // A null start, as from a press over nothing, skips the loop and finds nothing.
    for (Node* n = node; n; n = n->Parent())
        if (HasHandler<Handler>(*n)) return n;
    return nullptr;
}

}  // namespace

void EventSystem::RaycastAll(vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    canvases.clear();
    Canvas::CollectRootCanvases(scene, canvases);
    int depth = 0;
    for (Canvas* canvas : canvases) {
        canvas->UpdateLayout();
        graphics.clear();
        canvas->CollectGraphics(graphics);
        for (Graphic* g : graphics) {
            // Counted before the filters and across canvases, so it is the place in the whole
            // drawing order: if the second of three graphics is no raycast target, the others keep
            // 0 and 2.
            int d = depth++;
            if (!g->raycastTarget || !CanvasGroup::AllowsRaycasts(g->GetNode())) continue;
            if (!g->ContainsScreenPoint(screenPoint, *canvas)) continue;
            out.push_back({&g->GetNode(), g, canvas, canvas->sortingOrder, d, screenPoint});
        }
    }
    // Canvases come bottom first and graphics in drawing order, so the latest drawn is the topmost.
    std::reverse(out.begin(), out.end());
}

bool EventSystem::IsPointerOverUI(vec2 screenPoint) {
    RaycastAll(screenPoint, hits);
    return !hits.empty();
}

Node* EventSystem::TopmostHit(vec2 screenPoint) {
    RaycastAll(screenPoint, hits);
    return hits.empty() ? nullptr : hits.front().node;
}

void EventSystem::ProcessPress(vec2 screenPoint) {
    pointerDown = true;
    pressPosition = screenPoint;
    Node* hit = TopmostHit(screenPoint);
    clickNode = FindUp<PointerClickHandler>(hit);
    pressNode = FindUp<PointerPressedHandler>(hit);
    // A node with only a click handler holds the press itself; with `pressNode` null,
    // ProcessRelease would return before it reaches the click.
    if (!pressNode) pressNode = clickNode;
    lastPressNode = pressNode;
    if (!pressNode) return;
    PointerEventData data{screenPoint, pressPosition, 0, hit, pressNode};
    ForEachHandler<PointerPressedHandler>(*pressNode,
                                          [&](PointerPressedHandler& h) { h.OnPointerPressed(data); });
}

void EventSystem::ProcessRelease(vec2 screenPoint) {
    if (!pointerDown) return;
    pointerDown = false;
    Node* pressed = pressNode;
    Node* click = clickNode;
    // Cleared before any handler runs, so PressedNode() is already null inside release and click
    // handlers; the local copies carry the nodes through the rest of the call.
    pressNode = clickNode = nullptr;
    if (!pressed) return;
    Node* hit = TopmostHit(screenPoint);
    PointerEventData data{screenPoint, pressPosition, 0, hit, pressed};
    ForEachHandler<PointerReleasedHandler>(*pressed,
                                           [&](PointerReleasedHandler& h) { h.OnPointerReleased(data); });
    // Release handlers may have changed the tree; the click goes to what is under the pointer now.
    if (click && FindUp<PointerClickHandler>(TopmostHit(screenPoint)) == click)
        ForEachHandler<PointerClickHandler>(*click, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
}

void EventSystem::PointerEvents() {
    bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    vec2 position = Input::MousePosition();
    // Both edges in one frame: a release of an earlier press comes first; a press that was also
    // released within the frame is released after it.
    if (up && pointerDown) ProcessRelease(position);
    if (down) ProcessPress(position);
    // A button still held means the release edge belonged to the earlier press, ended above;
    // without this test the new press would be released at once.
    if (up && pointerDown && !Input::GetMouseButton(0)) ProcessRelease(position);
}

void EventSystem::EndOfFrame() {
    // `pointerDown` stays set, so the next release still ends the press but finds no node and
    // sends nothing.
    if (pressNode && pressNode->IsDestroying()) pressNode = nullptr;
    if (clickNode && clickNode->IsDestroying()) clickNode = nullptr;
    if (lastPressNode && lastPressNode->IsDestroying()) lastPressNode = nullptr;
}

}  // namespace platform
