/*
 * Resolves which canvas is the root of a UI tree, fits overlay roots to the screen and gathers
 * canvases and graphics in drawing order. The drawer collects the root canvases first, then for
 * each one runs UpdateLayout before CollectGraphics, so meshes are placed with the current screen
 * size. Nested canvases do no layout of their own; the walk from their root covers them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasDrawer.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

template <class F>
void WalkActive(const Node& node, F&& f) {
    if (!node.ActiveInHierarchy()) return;
    f(node);
    for (Node* child : node.Children()) WalkActive(*child, f);
}

void CollectRoots(Node& node, std::vector<Canvas*>& out) {
    if (!node.ActiveInHierarchy()) return;
    // Descent ends at the first enabled canvas, as nested ones are drawn through it. A disabled
    // canvas does not end it, so an enabled canvas further down can still be a root.
    if (auto* canvas = node.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        out.push_back(canvas);
        return;
    }
    for (Node* child : node.Children()) CollectRoots(*child, out);
}

}  // namespace

bool Canvas::IsRootCanvas() const {
    return &const_cast<Canvas*>(this)->RootCanvas() == this;
}

// Climbs to the top without stopping early, so the last match wins: with enabled canvases A above
// B above C, C finds B, then settles on A. With no enabled canvas above, the result is this
// canvas, even if it is disabled itself.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (Node* n = GetNode().Parent(); n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return *root;
}

void Canvas::OnCreate() {
    // Called for its side effect: the first call creates the drawer and registers it with the
    // renderer.
    CanvasDrawer::Instance();
    if (!GetComponent<RectTransform>()) GetNode().AddComponent<RectTransform>();
    Scene& scene = GetScene();
    if (scene.IsLive() && !scene.GetSystem<EventSystem>())
        scene.AddSystem(std::make_unique<EventSystem>(scene));
}

void Canvas::OnEnable() {
    UpdateLayout();
}

void Canvas::UpdateLayout() {
    if (!IsRootCanvas()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Node& n = GetNode();
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        // Clamped to 1 so a zero-sized window cannot produce an empty canvas.
        vec2 screen(float(std::max(Screen::width, 1)), float(std::max(Screen::height, 1)));
        auto* scaler = GetComponent<CanvasScaler>();
        scaleFactor = scaler ? scaler->ComputeScaleFactor(screen) : 1.0f;
        // On a 1920x1080 screen with factor 2 the canvas is 960x540 units, scaled by 2 and centred
        // at (960, 540).
        vec2 size = screen / scaleFactor;
        vec3 center(screen * 0.5f, 0.0f);
        if (rt->SizeDelta() != size || n.LossyScale() != vec3(scaleFactor) || n.Position() != center ||
            n.Rotation() != kQuatIdentity || rt->Pivot() != vec2(0.5f)) {
            // Children keep their anchored positions across the resize.
            rt->SyncSubtree();
            n.SetRotation(kQuatIdentity);
            n.SetLocalScale(vec3(scaleFactor));
            n.SetPosition(center);
            rt->SetPivot(vec2(0.5f));
            rt->SetSizeDelta(size);
        }
    } else {
        scaleFactor = 1;
    }
    // Runs after the fit so grids see the final canvas size, and in both render modes.
    WalkActive(n, [](const Node& node) {
        if (auto* grid = node.GetComponent<GridLayoutGroup>(); grid && grid->Enabled())
            grid->LayoutIfChanged();
    });
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    WalkActive(GetNode(), [&](const Node& node) {
        for (int i = 0; i < node.ComponentCount(); ++i)
            if (auto* g = ComponentAs<Graphic>(node.ComponentAt(i)); g && g->IsActiveAndEnabled())
                out.push_back(g);
    });
}

bool Canvas::WorldToScreen(vec3 world, vec2& screen) const {
    const Canvas& root = const_cast<Canvas*>(this)->RootCanvas();
    if (root.renderMode == RenderMode::ScreenSpaceOverlay) {
        screen = vec2(world);
        return true;
    }
    Camera* camera = Camera::Main(GetScene());
    if (!camera) return false;
    vec3 p = camera->WorldToScreenPoint(world);
    if (p.z <= 0) return false;
    screen = vec2(p);
    return true;
}

void Canvas::CollectRootCanvases(Scene& scene, std::vector<Canvas*>& out) {
    // Only the part appended here is sorted; entries already in the list stay put.
    std::size_t first = out.size();
    for (Node* root : scene.Roots()) CollectRoots(*root, out);
    // World-space canvases come before overlays whatever their order: world 5, overlay 0, overlay
    // -1 becomes world 5, overlay -1, overlay 0. Equal orders compare false, which keeps them in
    // hierarchy order.
    auto below = [](const Canvas* a, const Canvas* b) {
        bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return !aOverlay;
        return a->sortingOrder < b->sortingOrder;
    };
    // Stable insertion sort: a handful of canvases, and no scratch buffer to allocate every frame.
    for (std::size_t i = first + 1; i < out.size(); ++i)
        for (std::size_t j = i; j > first && below(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

}  // namespace platform

REGISTER_COMPONENT(platform::Canvas, Behaviour)
