/*
 * Builds the mesh for a sprite shown whole or filled in part. Setters mark the vertices dirty, and
 * a sprite change marks the material too, so the work waits for the next mesh update.
 * OnPopulateMesh emits a full quad, a quad shortened along one axis, or a triangle fan from
 * PopulateRadial. Texture coordinates come from each vertex's place in the full rectangle, so a
 * partial fill crops the sprite instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace platform {

namespace {

// Texture coordinate of a local point, mapping the rectangle onto the sprite's region.
vec2 UVAt(const Rect& rect, const Rect& uv, vec2 p) {
    // The lower bound avoids dividing by zero when the rectangle has no width or height.
    vec2 size = glm::max(rect.size, vec2(1e-6f));
    return uv.min + (p - rect.min) / size * uv.size;
}

void AddQuad(UIMeshBuilder& mesh, const Rect& rect, const Rect& uv, vec2 lo, vec2 hi, Color32 c) {
    // Indices start at the current vertex count, so a quad can be appended to a mesh that already
    // has vertices.
    int s = mesh.CurrentVertCount();
    mesh.AddVert({lo.x, lo.y, 0}, c, UVAt(rect, uv, {lo.x, lo.y}));
    mesh.AddVert({lo.x, hi.y, 0}, c, UVAt(rect, uv, {lo.x, hi.y}));
    mesh.AddVert({hi.x, hi.y, 0}, c, UVAt(rect, uv, {hi.x, hi.y}));
    mesh.AddVert({hi.x, lo.y, 0}, c, UVAt(rect, uv, {hi.x, lo.y}));
    mesh.AddTriangle(s, s + 1, s + 2);
    mesh.AddTriangle(s + 2, s + 3, s);
}

// Direction (in the unit square around the centre) rotated clockwise by `degrees`.
vec2 RotateClockwise(vec2 d, float degrees) {
    // With y up, (0, 1) turned by 90 degrees becomes (1, 0).
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

// Clockwise angle in [0, 360) from `from` to `to`.
float ClockwiseAngle(vec2 from, vec2 to) {
    // atan2 of cross and dot product gives the signed counter-clockwise angle. From (0, -1) to
    // (-1, -1) it is -45, so the clockwise angle is 45; negative results wrap by 360.
    float ccw = glm::degrees(std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)));
    float cw = -ccw;
    return cw < 0 ? cw + 360.0f : cw;
}

// Where the ray from the centre along `d` leaves the square [-1, 1]².
vec2 ToSquareEdge(vec2 d) {
    // Scales the larger component to 1, so (0.6, 0.8) becomes (0.75, 1); `d` must not be zero.
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> value) {
    if (sprite == value) return;
    sprite = std::move(value);
    SetVerticesDirty();
    SetMaterialDirty();
}
void Image::SetType(ImageType value) {
    type = value;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod value) {
    fillMethod = value;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int value) {
    fillOrigin = value;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool value) {
    fillClockwise = value;
    SetVerticesDirty();
}
void Image::SetFillAmount(float value) {
    // NaN is handled first because clamp would let it through.
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (value == fillAmount) return;
    fillAmount = value;
    SetVerticesDirty();
}

void Image::OnValidate() {
    fillAmount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    Graphic::OnValidate();
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = GetRectTransform();
    // Bringing the anchors together removes the parent's size from the result, so the size delta
    // alone sets the size.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta(sprite->PixelRect().size);
}

const Texture* Image::MainTexture() const {
    return sprite ? sprite->GetTexture() : nullptr;
}

void Image::OnPopulateMesh(UIMeshBuilder& mesh, const Rect& rect) {
    Color32 c(color);
    Rect uv = sprite ? sprite->UVRect() : Rect{vec2(0), vec2(1)};
    // Values written straight into the field (content files, copies) are clamped here too.
    float amount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    vec2 lo = rect.min, hi = rect.Max();
    // A full fill ends here, so the radial path only sees amounts strictly between 0 and 1; at 360
    // degrees its end point would fall back on its start.
    if (type == ImageType::Simple || amount >= 1.0f) {
        AddQuad(mesh, rect, uv, lo, hi, c);
        return;
    }
    if (amount <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 keeps the right edge fixed and any other value the left one. At width 200
            // and amount 0.25, origin 1 puts the left edge 50 short of the right.
            if (fillOrigin == 1)
                lo.x = hi.x - rect.size.x * amount;
            else
                hi.x = lo.x + rect.size.x * amount;
            AddQuad(mesh, rect, uv, lo, hi, c);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                lo.y = hi.y - rect.size.y * amount;
            else
                hi.y = lo.y + rect.size.y * amount;
            AddQuad(mesh, rect, uv, lo, hi, c);
            break;
        case FillMethod::Radial360:
            PopulateRadial(mesh, rect, uv, c);
            break;
    }
}

void Image::PopulateRadial(UIMeshBuilder& mesh, const Rect& rect, const Rect& uv, Color32 c) const {
    // Angles are measured in the unit square mapped onto the rectangle, so a quarter fill always ends at
    // a side's midpoint whatever the aspect ratio.
    static constexpr vec2 kStarts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static constexpr vec2 kCorners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    vec2 start = kStarts[std::clamp(fillOrigin, 0, 3)];
    float sweep = std::clamp(fillAmount, 0.0f, 1.0f) * 360.0f;
    auto toLocal = [&](vec2 q) { return rect.min + (q * 0.5f + vec2(0.5f)) * rect.size; };
    auto add = [&](vec2 q) {
        vec2 p = toLocal(q);
        mesh.AddVert({p.x, p.y, 0}, c, UVAt(rect, uv, p));
    };
    // Counter-clockwise fills are the clockwise construction mirrored across the start axis.
    auto mirror = [&](vec2 q) {
        if (fillClockwise) return q;
        vec2 axis = start;
        // Reflects across the start axis, which must have unit length: with start (0, -1), corner
        // (-1, -1) becomes (1, -1).
        return 2.0f * glm::dot(q, axis) * axis - q;
    };

    float cornerAngles[4];
    int order[4] = {0, 1, 2, 3};
    // Starts are side midpoints, so the corners lie at 45, 135, 225 and 315 degrees; which corner
    // comes first depends on the start, hence the sort.
    for (int i = 0; i < 4; ++i) cornerAngles[i] = ClockwiseAngle(start, kCorners[i]);
    std::sort(order, order + 4, [&](int a, int b) { return cornerAngles[a] < cornerAngles[b]; });

    int centre = mesh.CurrentVertCount();
    add(vec2(0));
    add(mirror(ToSquareEdge(start)));
    // Index of the latest rim vertex. Each triangle joins it to the next one, so rim vertices must
    // be added consecutively.
    int previous = centre + 1;
    for (int i : order) {
        // A quarter fill sweeps 90 degrees: it passes the corner at 45, stops before 135, and the
        // closing vertex below lands on the next side's midpoint, giving two triangles.
        if (cornerAngles[i] >= sweep) break;
        add(mirror(kCorners[i]));
        mesh.AddTriangle(centre, previous, previous + 1);
        ++previous;
    }
    add(mirror(ToSquareEdge(RotateClockwise(start, sweep))));
    mesh.AddTriangle(centre, previous, previous + 1);
}

}  // namespace platform

REGISTER_COMPONENT(platform::Image, Graphic)
