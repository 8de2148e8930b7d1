// A mesh effect that draws a copy of the graphic's mesh behind it, offset and tinted.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/MeshEffect.h"

namespace platform {

class Shadow : public MeshEffect {
public:
    template <class V>
    void Fields(V& v) {
        v("effectColor", effectColor);
        v("effectDistance", effectDistance);
        v("useGraphicAlpha", useGraphicAlpha);
    }

    const Color& EffectColor() const { return effectColor; }
    void SetEffectColor(const Color& value);
    /// Offset of the copy in local units (x right, y up).
    vec2 EffectDistance() const { return effectDistance; }
    void SetEffectDistance(vec2 value);
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(UIMeshBuilder& mesh) override;

private:
    Color effectColor{0, 0, 0, 0.5f};
    vec2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

}  // namespace platform
