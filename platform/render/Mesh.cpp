/*
 * Builds the five primitive meshes and measures a mesh's bounds. The Make functions compose their
 * shapes from three helpers that append to a mesh: AddQuad for flat faces, AddRevolved for round
 * sides and AddCap for discs. Each helper offsets its indices by the vertices already present, so
 * calls can be chained on one mesh. Primitive caches the results, and Renderer uploads them from
 * there.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 32;  // around the y axis
constexpr int kRings = 16;     // pole to pole on a sphere

// Corners go around the edge, and the quad is split along a-c: with 4 vertices already present the
// indices are 4 5 6 and 4 6 7.
void AddQuad(Mesh& m, vec3 a, vec3 b, vec3 c, vec3 d, vec3 normal) {
    auto base = std::uint32_t(m.positions.size());
    for (vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

Mesh MakeBox() {
    Mesh m;
    const float h = 0.5f;
    // Each face gets its own four corners so its normal stays flat.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            vec3 n(0), u(0), v(0);
            n[axis] = sign;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            vec3 c = n * h;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

// A surface of revolution about y: `profile` gives (radius, y, normal) from bottom (t = 0) to top (t = 1).
template <class Profile>
void AddRevolved(Mesh& m, int rows, Profile profile) {
    auto base = std::uint32_t(m.positions.size());
    for (int r = 0; r <= rows; ++r) {
        auto [radius, y, normal2] = profile(float(r) / float(rows));
        // One column more than there are segments: the last repeats the first position at a full
        // turn, so the index loop needs no wrap-around.
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * kPi * float(s) / float(kSegments);
            float cs = std::cos(a), sn = std::sin(a);
            m.positions.emplace_back(radius * cs, y, radius * sn);
            m.normals.push_back(Normalize(vec3(normal2.x * cs, normal2.y, normal2.x * sn)));
        }
    }
    const auto stride = std::uint32_t(kSegments + 1);
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // Example with base 0: r = 1, s = 2 gives i0 = 33 + 2 = 35 and i1 = 68, so the
            // triangles are 35 68 36 and 36 68 69.
            std::uint32_t i0 = base + std::uint32_t(r) * stride + std::uint32_t(s), i1 = i0 + stride;
            m.indices.insert(m.indices.end(), {i0, i1, i0 + 1, i0 + 1, i1, i1 + 1});
        }
}

struct ProfilePoint {
    float radius, y;
    vec2 normal;  // (outward, up)
};

Mesh MakeSphere() {
    Mesh m;
    AddRevolved(m, kRings, [](float t) {
        float a = -kPi / 2 + kPi * t;
        return ProfilePoint{0.5f * std::cos(a), 0.5f * std::sin(a), {std::cos(a), std::sin(a)}};
    });
    return m;
}

Mesh MakeCapsule() {
    Mesh m;
    // Lower half-sphere, straight side, upper half-sphere: one continuous profile.
    const int half = kRings / 2;
    // The extra row is the straight side: row 8 ends the lower half at y = -0.5 and row 9 starts
    // the upper one at y = 0.5, both with radius 0.5.
    const int rows = 2 * half + 1;
    AddRevolved(m, rows, [=](float t) {
        // Rounding recovers the whole row number, which t * rows may miss by a float error.
        int row = int(std::lround(t * float(rows)));
        if (row <= half) {
            float a = -kPi / 2 + (kPi / 2) * float(row) / float(half);
            return ProfilePoint{0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), {std::cos(a), std::sin(a)}};
        }
        float a = (kPi / 2) * float(row - half - 1) / float(half);
        return ProfilePoint{0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), {std::cos(a), std::sin(a)}};
    });
    return m;
}

// The rim gets its own vertices: those of the side share the positions but have outward normals,
// and reusing them would round off the shading at the edge.
void AddCap(Mesh& m, float y, float normalY) {
    auto centre = std::uint32_t(m.positions.size());
    m.positions.emplace_back(0, y, 0);
    m.normals.emplace_back(0, normalY, 0);
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2 * kPi * float(s) / float(kSegments);
        m.positions.emplace_back(0.5f * std::cos(a), y, 0.5f * std::sin(a));
        m.normals.emplace_back(0, normalY, 0);
    }
    for (int s = 0; s < kSegments; ++s)
        m.indices.insert(m.indices.end(),
                         {centre, centre + 1 + std::uint32_t(s), centre + 2 + std::uint32_t(s)});
}

Mesh MakeCylinder() {
    Mesh m;
    AddRevolved(m, 1, [](float t) { return ProfilePoint{0.5f, -1 + 2 * t, {1, 0}}; });
    AddCap(m, -1, -1);
    AddCap(m, 1, 1);
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

// The array order must follow PrimitiveType, whose value is the index.
const Mesh& Mesh::Primitive(PrimitiveType type) {
    static const std::array<Mesh, 5> meshes{MakeBox(), MakeSphere(), MakeCapsule(), MakeCylinder(),
                                            MakeQuad()};
    return meshes[std::size_t(type)];
}

std::pair<vec3, vec3> Mesh::Bounds() const {
    if (positions.empty()) return {vec3(0), vec3(0)};
    vec3 lo = positions[0], hi = positions[0];
    for (vec3 p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

}  // namespace platform
