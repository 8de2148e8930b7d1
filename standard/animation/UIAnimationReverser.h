// Plays a set of UI transition animations backwards, or stops them all.
#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace standard {

class UIAnimation;

class UIAnimationReverser : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("animations", animations);
    }

    /// Starts every animation of the set reversed.
    void StartAnimation();
    /// Stops every animation of the set by switching its node off and on again; those that animate
    /// when enabled start a fresh forward run.
    void StopAnimation();

    /// Entries may be empty.
    std::vector<UIAnimation*> animations;
};

}  // namespace standard
