// The logic of the animation demo (content/scenes/anim-demo.json): its button sends the trigger "Go" to
// the panel's animator, and each event of the badge's clip counts one beat into the label.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Text.h"

namespace standard {

class AnimDemoPanel : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("animator", animator);
        v("label", label);
        v("beats", beats);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickGoButton", &AnimDemoPanel::OnClickGoButton);
        m("OnBeat", &AnimDemoPanel::OnBeat);
    }

    /// Sets the animator's trigger "Go".
    void OnClickGoButton();
    /// One beat of the badge's clip: counted and shown in the label.
    void OnBeat();
    bool HasFrameHooks() const override { return false; }

    platform::Animator* animator = nullptr;
    platform::Text* label = nullptr;
    int beats = 0;
};

}  // namespace standard
