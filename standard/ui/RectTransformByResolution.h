// The same per-screen-class layouts as ResolutionResolver, with each class's five values as flat fields.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class RectTransform;
}

namespace standard {

struct ResolutionInfo;

// Holds the layout values of four screen classes and writes one set to the rectangle. The fields
// must be filled before OnCreate, because Init reads them once and later changes have no effect.
class RectTransformByResolution : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("rectTrans", rectTrans);
        v("posStandard", posStandard);
        v("scaleStandard", scaleStandard);
        v("sizeStandard", sizeStandard);
        v("offsetHorizontalStandard", offsetHorizontalStandard);
        v("offsetVerticalStandard", offsetVerticalStandard);
        v("posGalaxy", posGalaxy);
        v("scaleGalaxy", scaleGalaxy);
        v("sizeGalaxy", sizeGalaxy);
        v("offsetHorizontalGalaxy", offsetHorizontalGalaxy);
        v("offsetVerticalGalaxy", offsetVerticalGalaxy);
        v("posGalaxyTab", posGalaxyTab);
        v("scaleGalaxyTab", scaleGalaxyTab);
        v("sizeGalaxyTab", sizeGalaxyTab);
        v("offsetHorizontalGalaxyTab", offsetHorizontalGalaxyTab);
        v("offsetVerticalGalaxyTab", offsetVerticalGalaxyTab);
        v("posIpad", posIpad);
        v("scaleIpad", scaleIpad);
        v("sizeIpad", sizeIpad);
        v("offsetHorizontalIpad", offsetHorizontalIpad);
        v("offsetVerticalIpad", offsetVerticalIpad);
        // Visited too: if a visitor writes true here before OnCreate, Init returns without
        // applying anything.
        v("initialized", initialized);
    }

    void OnCreate() override;
    /// Once: applies the device's class values; nothing on a node without a UI rectangle.
    void Init();

    // Left null, it is filled with the node's own rectangle. One assigned beforehand is used
    // instead, though the scale still goes to this node.
    platform::RectTransform* rectTrans = nullptr;
    // A 0 leaves the current value alone, separately for each axis: (0, 40) moves only y.
    platform::vec2 posStandard{0};
    float scaleStandard = 0;
    // Horizontal pairs are left then right, vertical pairs top then bottom, as inward distances: a
    // vertical pair (10, 20) sets the upper edge offset to -10 and the lower to 20.
    platform::vec2 sizeStandard{0}, offsetHorizontalStandard{0}, offsetVerticalStandard{0};
    platform::vec2 posGalaxy{0};
    float scaleGalaxy = 0;
    platform::vec2 sizeGalaxy{0}, offsetHorizontalGalaxy{0}, offsetVerticalGalaxy{0};
    platform::vec2 posGalaxyTab{0};
    float scaleGalaxyTab = 0;
    platform::vec2 sizeGalaxyTab{0}, offsetHorizontalGalaxyTab{0}, offsetVerticalGalaxyTab{0};
    platform::vec2 posIpad{0};
    float scaleIpad = 0;
    platform::vec2 sizeIpad{0}, offsetHorizontalIpad{0}, offsetVerticalIpad{0};
    bool initialized = false;
};

}  // namespace standard
