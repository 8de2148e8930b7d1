// One star of the rating box: lit it takes rateColor and hides its outline, unlit it takes normalColor
// and shows the outline.
#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Image;
class Node;
}  // namespace platform

namespace standard {

class RateStar : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("normalColor", normalColor);
        v("rateColor", rateColor);
        v("border", border);
    }

    /// Takes the star's image.
    void OnCreate() override;
    /// Shows the unlit look.
    void Start() override;
    bool HasFrameHooks() const override { return false; }
    void Rate(bool value);

    platform::Color normalColor = platform::Color::White();
    platform::Color rateColor = platform::Color::White();
    platform::Node* border = nullptr;
    platform::Image* image = nullptr;
    bool rate = false;
};

}  // namespace standard
