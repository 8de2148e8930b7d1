// Decides the scale of a root canvas: its units are screen pixels times the scale factor.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ENUM_NAMES(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")

class CanvasScaler : public Component {
public:
    template <class V>
    void Fields(V& v) {
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

    /// Pixels per canvas unit for a screen of `screenPixels`. With ScaleWithScreenSize the width and
    /// height ratios to the reference resolution are blended geometrically by `matchWidthOrHeight`
    /// (0 = follow the width, 1 = follow the height).
    float ComputeScaleFactor(vec2 screenPixels) const;

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// Pixels per unit with ConstantPixelSize; must be > 0.
    float scaleFactor = 1;
    /// Canvas size in units that the layout is authored for (ScaleWithScreenSize).
    vec2 referenceResolution{800, 600};
    /// 0..1 blend between matching the width and matching the height.
    float matchWidthOrHeight = 0;
};

}  // namespace platform
