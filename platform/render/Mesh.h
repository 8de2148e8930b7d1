// Triangle mesh data on the CPU side; the renderer uploads it on first use. Primitives use the engine's
// unit sizes: box 1 x 1 x 1, sphere diameter 1, cylinder and capsule diameter 1 and height 2 along y,
// quad 1 x 1 in the xy plane facing -z (toward a camera on the negative z side).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

enum class PrimitiveType : std::uint8_t { Box, Sphere, Capsule, Cylinder, Quad };
ENUM_NAMES(PrimitiveType, "box", "sphere", "capsule", "cylinder", "quad")

class Mesh {
public:
    /// Object-space vertex positions.
    std::vector<vec3> positions;
    /// Unit normals, one per position.
    std::vector<vec3> normals;
    /// Triangle list, three indices per triangle, each < positions.size().
    std::vector<std::uint32_t> indices;

    /// The shared mesh of a primitive; built on first call, lives for the process.
    static const Mesh& Primitive(PrimitiveType type);

    /// Smallest box holding every position (min, max); zero for an empty mesh.
    std::pair<vec3, vec3> Bounds() const;
};

}  // namespace platform
