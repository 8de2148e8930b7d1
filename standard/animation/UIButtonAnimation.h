// The press look of a button: while held it shrinks a little and its shadows draw closer; released, it
// springs back. Code can also hold the pressed look (StayClicked) until it lets go (ReleaseClicked).
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"
#include "platform/ui/PointerPressedHandler.h"
#include "platform/ui/PointerReleasedHandler.h"

namespace platform {
class Button;
class RectTransform;
class Shadow;
}  // namespace platform

namespace standard {

class UIButtonAnimation : public platform::Behaviour,
                          public platform::PointerPressedHandler,
                          public platform::PointerReleasedHandler {
public:
    template <class V>
    void Fields(V& v) {
        v("rectTrans", rectTrans);
        v("decreaseScale", decreaseScale);
        v("playButtonSound", playButtonSound);
        v("decreaseShadow", decreaseShadow);
        v("clickedShadowDist", clickedShadowDist);
        v("shadows", shadows);
        v("initScale", initScale);
        v("clickedScale", clickedScale);
        v("button", button);
        v("initShadowDistances", initShadowDistances);
    }

    /// Takes the rectangle, the button, the scales and the shadows (on the node and its active children).
    void OnCreate() override;
    void OnPointerPressed(const platform::PointerEventData& eventData) override;
    void OnPointerReleased(const platform::PointerEventData& eventData) override;
    /// Holds the pressed colour and scale every frame until ReleaseClicked.
    void StayClicked();
    void ReleaseClicked();

    platform::RectTransform* rectTrans = nullptr;
    /// Taken off the scale on each axis while pressed.
    float decreaseScale = 0.05f;
    /// A press asks for a short vibration (none while the sound is muted).
    bool playButtonSound = true;
    /// Draw the shadows towards clickedShadowDist while pressed.
    bool decreaseShadow = true;
    platform::vec2 clickedShadowDist{0};
    std::vector<platform::Shadow*> shadows;
    platform::vec3 initScale{1};
    platform::vec3 clickedScale{1};
    platform::Button* button = nullptr;
    std::vector<platform::vec2> initShadowDistances;

private:
    platform::Routine ScaleRoutine();
    platform::Routine StayClickedRoutine();
    void Restore();

    platform::RoutineHandle scaleRoutine;
    platform::RoutineHandle stayClickedRoutine;
};

}  // namespace standard
