// Edge insets of UI rectangles: each is a positive distance inward from the parent's edge, and each
// returns the same rectangle so calls chain.
#pragma once

#include "platform/ui/RectTransform.h"

namespace standard::RectTransformExtensions {

/// Lower-left edge offset becomes (x, unchanged y).
platform::RectTransform& Left(platform::RectTransform& rt, float x);
/// Upper-right edge offset becomes (-x, unchanged y).
platform::RectTransform& Right(platform::RectTransform& rt, float x);
/// Upper-right edge offset becomes (unchanged x, -y).
platform::RectTransform& Top(platform::RectTransform& rt, float y);
/// Lower-left edge offset becomes (unchanged x, y).
platform::RectTransform& Bottom(platform::RectTransform& rt, float y);
/// Anchors (0, 0) to (1, 1), all four insets 0, anchored position (0, 0), local scale (1, 1, 1).
void SetFullScreen(platform::RectTransform& rt);

}  // namespace standard::RectTransformExtensions
