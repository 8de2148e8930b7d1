/*
 * Builds an element's mesh lazily: setters only raise a dirty flag, and UpdateMesh calls Rebuild
 * when the flag, NeedsRebuild or a changed rectangle asks for it. Rebuild has OnPopulateMesh fill
 * the cleared mesh, then runs the node's enabled mesh effects over it in component order. Hit
 * tests do not read the mesh; they project the rectangle's corners through the canvas.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/ComponentCast.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Graphic::SetColor(const Color& value) {
    if (color == value) return;
    color = value;
    SetVerticesDirty();
}

Color Graphic::DrawColor() const {
    // SetTint raises no dirty flag because the default mesh holds only `color`; tint and group
    // opacity come in here.
    Color c = color * tint;
    c.a *= CanvasGroup::GroupAlpha(GetNode());
    return c;
}

RectTransform& Graphic::GetRectTransform() const {
    if (!rectTransform) {
        rectTransform = GetComponent<RectTransform>();
        if (!rectTransform) rectTransform = &GetNode().AddComponent<RectTransform>();
    }
    return *rectTransform;
}

Canvas* Graphic::GetCanvas() const {
    return GetNode().GetComponentInParent<Canvas>(true);
}

void Graphic::OnCreate() {
    GetRectTransform();
}

const UIMeshBuilder& Graphic::GetMesh() {
    UpdateMesh();
    return mesh;
}

bool Graphic::UpdateMesh() {
    // The rectangle is in local space, so moving the element does not rebuild it, while resizing
    // does without any setter being called.
    if (!verticesDirty && !NeedsRebuild() && GetRectTransform().GetRect() == builtRect) return false;
    Rebuild();
    return true;
}

void Graphic::Rebuild() {
    builtRect = GetRectTransform().GetRect();
    // Cleared before populating, so a request made during the build survives until the next
    // update.
    verticesDirty = false;
    mesh.Clear();
    OnPopulateMesh(mesh, builtRect);
    Node& n = GetNode();
    for (int i = 0; i < n.ComponentCount(); ++i)
        if (auto* effect = ComponentAs<MeshEffect>(n.ComponentAt(i)); effect && effect->IsActiveAndEnabled())
            effect->ModifyMesh(mesh);
}

void Graphic::OnPopulateMesh(UIMeshBuilder& out, const Rect& rect) {
    Color32 c(color);
    vec2 lo = rect.min, hi = rect.Max();
    out.AddVert({lo.x, lo.y, 0}, c, {0, 0});
    out.AddVert({lo.x, hi.y, 0}, c, {0, 1});
    out.AddVert({hi.x, hi.y, 0}, c, {1, 1});
    out.AddVert({hi.x, lo.y, 0}, c, {1, 0});
    // The fixed indices rely on Rebuild having cleared the mesh.
    out.AddTriangle(0, 1, 2);
    out.AddTriangle(2, 3, 0);
}

bool Graphic::ContainsScreenPoint(vec2 p) const {
    Canvas* canvas = GetCanvas();
    return canvas && ContainsScreenPoint(p, *canvas);
}

bool Graphic::ContainsScreenPoint(vec2 p, const Canvas& canvas) const {
    auto corners = GetRectTransform().GetWorldCorners();
    vec2 s[4];
    for (int i = 0; i < 4; ++i)
        if (!canvas.WorldToScreen(corners[i], s[i])) return false;
    // The projected rectangle is a convex quad: inside when the point is on the same side of every edge.
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        vec2 a = s[i], b = s[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line has no side, so the border counts as inside.
        if (cross == 0) continue;
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    // A zero-area quad contains nothing.
    return sign != 0;
}

}  // namespace platform

REGISTER_COMPONENT(platform::Graphic, Behaviour)
