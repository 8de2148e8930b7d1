/*
 * Builds the disc and ring as one mesh around the rectangle's centre. The rim between them is
 * stored twice, once per colour, so the edge stays sharp instead of blending.
 */
#include "game/character/GripRing.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Rect.h"

namespace game {

using platform::vec2;
using platform::vec3;

void GripRing::OnPopulateMesh(platform::UIMeshBuilder& mesh, const platform::Rect& rect) {
    int n = std::clamp(segments, 8, 128);
    // A 100 by 60 rectangle gives outer 30, and a ringWidth of 0.3 then gives inner 21.
    float outer = 0.5f * std::min(rect.size.x, rect.size.y);
    float inner = outer * (1.0f - std::clamp(ringWidth, 0.0f, 1.0f));
    vec2 c = rect.min + rect.size * 0.5f;
    platform::Color32 fill(color), ring(ringColor);
    // Vertex 0 is the centre; then n fill rim vertices, n ring inner and n ring outer vertices.
    mesh.AddVert(vec3(c, 0), fill, {0.5f, 0.5f});
    for (int ringIndex = 0; ringIndex < 3; ++ringIndex)
        for (int i = 0; i < n; ++i) {
            float a = 6.2831853f * float(i) / float(n);
            float r = ringIndex == 2 ? outer : inner;
            vec2 p = c + vec2(std::cos(a), std::sin(a)) * r;
            mesh.AddVert(vec3(p, 0), ringIndex == 0 ? fill : ring, {0.5f, 0.5f});
        }
    for (int i = 0; i < n; ++i) {
        // Wraps the last corner back to the first, closing the circle.
        int j = (i + 1) % n;
        mesh.AddTriangle(0, 1 + i, 1 + j);
        // With n = 40 the ring's inner vertices start at 41 and its outer ones at 81.
        int innerI = 1 + n + i, innerJ = 1 + n + j, outerI = 1 + 2 * n + i, outerJ = 1 + 2 * n + j;
        mesh.AddTriangle(innerI, outerI, outerJ);
        mesh.AddTriangle(outerJ, innerJ, innerI);
    }
}

}  // namespace game

REGISTER_COMPONENT(game::GripRing, Graphic)
