#include "game/goals/CapeView.h"

#include <algorithm>

#include "platform/physics/Cloth.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace game {

using platform::vec3;

void CapeView::LateUpdate() {
    if (!cloth || !cloth->IsActiveAndEnabled()) return;
    int columns = std::max(cloth->resolutionX, 2);
    int rows = cloth->VertexCount() / columns;
    int middle = columns / 2;
    float width = cloth->size.x * cloth->GetNode().LossyScale().x;
    const vec3 parentScale = GetNode().LossyScale();  // placing the segments never changes it
    const auto& segments = GetNode().Children();
    for (int i = 0; i < int(segments.size()); ++i) {
        platform::Node& segment = *segments[i];
        bool shown = i + 1 < rows;
        if (segment.ActiveSelf() != shown) segment.SetActive(shown);
        if (!shown) continue;
        vec3 a = cloth->Vertex(i * columns + middle);
        vec3 b = cloth->Vertex((i + 1) * columns + middle);
        float length = glm::length(b - a);
        segment.SetPositionAndRotation((a + b) * 0.5f, platform::FromToRotation(platform::kVec3Up, b - a));
        // Seen from the side: the cape's width runs in depth, its thickness along x. Each segment runs a
        // thickness past both its particles, so the strip bends without gaps at the joints.
        segment.SetLocalScale(vec3(thickness, length + thickness, width) / parentScale);
    }
}

}  // namespace game

REGISTER_COMPONENT(game::CapeView, Behaviour)
