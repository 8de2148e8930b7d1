// The look of a grip: a round disc of the graphic's colour inside a ring of `ringColor`, filling the
// largest circle of its rectangle. Hit tests use the whole rectangle, a little more forgiving than the
// circle for a fingertip.
#pragma once

#include "platform/core/Color.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

namespace game {

class GripRing : public platform::Graphic {
public:
    template <class V>
    void Fields(V& v) {
        platform::Graphic::Fields(v);
        v("ringColor", ringColor);
        v("ringWidth", ringWidth);
        v("segments", segments);
    }

    /// Colour of the outer ring (the disc inside takes the graphic's colour).
    platform::Color ringColor{0.1f, 0.1f, 0.1f, 1};
    /// Ring thickness as a share of the radius, clamped to 0..1.
    float ringWidth = 0.3f;
    /// Corners of the circle, clamped to 8..128.
    int segments = 40;

    void OnValidate() override { SetVerticesDirty(); }

protected:
    void OnPopulateMesh(platform::UIMeshBuilder& mesh, const platform::Rect& rect) override;
};

}  // namespace game
