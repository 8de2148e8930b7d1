// The scene's directional light: shines along its node's forward (+z). The first active and enabled
// light is used; with none, lit surfaces get the default ambient only.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class Light : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("ambient", ambient);
    }

    Color color = Color::White();
    /// Multiplies `color`; >= 0.
    float intensity = 1;
    /// Light every lit surface gets from all sides while this light is the scene light.
    Color ambient{0.35f, 0.35f, 0.4f, 1};

    /// Ambient used when no light is on.
    static constexpr Color kDefaultAmbient{0.5f, 0.5f, 0.5f, 1};

    /// The light that lights the frame: first active and enabled, in enable order; null if none.
    static Light* Current();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace platform
