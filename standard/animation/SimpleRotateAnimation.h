// Spins a node at RotateSpeeds (degrees per second about x, y, z) from initAngles, for AnimTime seconds
// or forever when AnimTime is 0; or turns it to given angles over AnimTime.
#pragma once

#include "standard/animation/SimpleAnimation.h"

namespace standard {

class SimpleRotateAnimation : public SimpleAnimation {
public:
    template <class V>
    void Fields(V& v) {
        SimpleAnimation::Fields(v);
        v("RotateSpeeds", RotateSpeeds);
        v("initAngles", initAngles);
    }

    using SimpleAnimation::StartAnimation;
    /// Only when active: turns from initAngles to `endAngles` (each angle on its own, no shortest path:
    /// from 350 to 10 degrees it turns back through 180) over AnimTime.
    void StartAnimation(platform::vec3 endAngles, std::function<void()> endAction = {});
    /// Sets both.
    void Init(platform::vec3 angles, platform::vec3 rotateSpeeds);

    void OnCreate() override;

    /// Degrees per second about x, y and z.
    platform::vec3 RotateSpeeds{0};
    /// Euler degrees a run starts from, taken from the local rotation when created.
    platform::vec3 initAngles{0};

protected:
    /// The spin; `reverse` is ignored.
    platform::Routine AnimateRoutine(bool reverse, std::function<void()> endAction) override;

private:
    platform::Routine TurnToRoutine(platform::vec3 endAngles, std::function<void()> endAction);
};

}  // namespace standard
