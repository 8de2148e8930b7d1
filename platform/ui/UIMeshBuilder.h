// A UI mesh under construction: indexed vertices, triangles as index triples. Graphics fill it and mesh
// effects edit it; the same buffers are reused at every rebuild.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/UIVertex.h"

namespace platform {

class UIMeshBuilder {
public:
    void Clear();
    int CurrentVertCount() const { return int(vertices.size()); }
    int CurrentIndexCount() const { return int(indices.size()); }

    void AddVert(const UIVertex& v) { vertices.push_back(v); }
    void AddVert(vec3 position, Color32 color, vec2 uv0);
    /// Indices must name vertices already added.
    void AddTriangle(int a, int b, int c);
    /// Four vertices as one quad: triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(std::span<const UIVertex, 4> quad);

    /// Copies vertex `index` (0 <= index < CurrentVertCount()) into `out`.
    void PopulateUIVertex(UIVertex& out, int index) const { out = vertices[std::size_t(index)]; }
    void SetUIVertex(const UIVertex& v, int index) { vertices[std::size_t(index)] = v; }

    /// The triangle list: one vertex per index, three per triangle, written over `stream`.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    /// Replaces the mesh with a triangle list (three entries per triangle).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    const std::vector<UIVertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }

private:
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace platform
