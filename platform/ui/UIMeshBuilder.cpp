/*
 * Appends vertices and index triples to two buffers, and converts between that indexed form and a
 * flat triangle list.
 */
#include "platform/ui/UIMeshBuilder.h"

#include <cassert>

namespace platform {

void UIMeshBuilder::Clear() {
    vertices.clear();
    indices.clear();
}

void UIMeshBuilder::AddVert(vec3 position, Color32 color, vec2 uv0) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    vertices.push_back(v);
}

void UIMeshBuilder::AddTriangle(int a, int b, int c) {
    assert(a >= 0 && b >= 0 && c >= 0 && a < CurrentVertCount() && b < CurrentVertCount() &&
           c < CurrentVertCount() && "AddTriangle: add the vertices first");
    indices.push_back(std::uint32_t(a));
    indices.push_back(std::uint32_t(b));
    indices.push_back(std::uint32_t(c));
}

void UIMeshBuilder::AddUIVertexQuad(std::span<const UIVertex, 4> quad) {
    // With 8 vertices present, the quad becomes 8 to 11 and its triangles (8, 9, 10) and (10, 11,
    // 8).
    int start = CurrentVertCount();
    for (const UIVertex& v : quad) vertices.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void UIMeshBuilder::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    for (std::uint32_t i : indices) stream.push_back(vertices[i]);
}

void UIMeshBuilder::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // `stream` must not be this mesh's own Vertices(), which this empties before the copy.
    Clear();
    // An incomplete last triangle is dropped: 8 entries give 8 - 2 = 6.
    std::size_t usable = stream.size() - stream.size() % 3;
    for (std::size_t i = 0; i < usable; ++i) {
        vertices.push_back(stream[i]);
        indices.push_back(std::uint32_t(i));
    }
}

}  // namespace platform
