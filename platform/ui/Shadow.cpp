#include "platform/ui/Shadow.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"

namespace platform {

namespace {
// Shared scratch: rebuilds run one at a time on the main thread.
std::vector<UIVertex> scratch;
}  // namespace

void Shadow::SetEffectColor(const Color& value) {
    effectColor = value;
    Invalidate();
}
void Shadow::SetEffectDistance(vec2 value) {
    effectDistance = value;
    Invalidate();
}
void Shadow::SetUseGraphicAlpha(bool value) {
    useGraphicAlpha = value;
    Invalidate();
}

void Shadow::ModifyMesh(UIMeshBuilder& mesh) {
    if (!IsActiveAndEnabled()) return;
    mesh.GetUIVertexStream(scratch);
    std::size_t count = scratch.size();
    // The copy goes first so the original is drawn over it.
    scratch.resize(count * 2);
    std::copy_n(scratch.begin(), count, scratch.begin() + std::ptrdiff_t(count));
    Color32 tint(effectColor);
    for (std::size_t i = 0; i < count; ++i) {
        UIVertex& v = scratch[i];
        v.position += vec3(effectDistance, 0);
        std::uint8_t alpha = tint.a;
        if (useGraphicAlpha) alpha = std::uint8_t(unsigned(alpha) * v.color.a / 255u);
        v.color = Color32(tint.r, tint.g, tint.b, alpha);
    }
    mesh.AddUIVertexTriangleStream(scratch);
}

}  // namespace platform

REGISTER_COMPONENT(platform::Shadow, MeshEffect)
