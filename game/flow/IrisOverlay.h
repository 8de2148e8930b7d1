// A full-screen result overlay played as an iris wipe (IrisFinish on a clear, IrisFailed on a fail): the
// animation on its node is the wipe, and its next control sends the player on.
#pragma once

#include "platform/core/Action.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Animation;
}

namespace game {

class IrisOverlay : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("anim", anim);
        v("NextButtonAction", NextButtonAction);
    }
    template <class M>
    void Methods(M& m) {
        m("PlayAni", &IrisOverlay::PlayAni);
        m("Next", &IrisOverlay::Next);
        m("Hide", &IrisOverlay::Hide);
    }

    /// Takes the animation on the same node.
    void OnCreate() override;
    /// Shows the overlay and plays the wipe from its beginning (also when it is still showing).
    virtual void PlayAni();
    /// Raises NextButtonAction.
    void Next();
    /// Deactivates the overlay's node.
    void Hide();

    platform::Animation* anim = nullptr;
    platform::Action<> NextButtonAction;

protected:
    void PlayWipe();
};

}  // namespace game
