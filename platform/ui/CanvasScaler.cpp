/*
 * Computes a canvas's pixels per unit, either as a fixed factor or from the screen's size relative
 * to a reference size.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"

namespace platform {

float CanvasScaler::ComputeScaleFactor(vec2 screenPixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Degenerate sizes (a minimised window, an unset reference) would give 0 or infinity; keep 1.
    if (screenPixels.x <= 0 || screenPixels.y <= 0 || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0)
        return 1.0f;
    // Blending logarithms treats doubling and halving evenly. For 1600x600 against 800x600 with
    // match 0.5, the logs are 1 and 0, the blend is 0.5 and the result about 1.41.
    float logWidth = std::log2(screenPixels.x / referenceResolution.x);
    float logHeight = std::log2(screenPixels.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace platform

REGISTER_COMPONENT(platform::CanvasScaler, Component)
