// The controller of a flying stage. At start the posed character flies straight up at a constant speed
// with its rotation frozen, its feet held where they were, while three background pieces wrap around it
// vertically so the climb looks endless. The stage's clear mode judges it as usual.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace platform {
class Cloth;
class Node;
class Rigidbody;
}  // namespace platform

namespace game {

class ActorNew;
class IKControl;

class Superman : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("backgrounds", backgrounds);
        v("cape", cape);
        v("backgroundHeights", backgroundHeights);
        v("body", body);
        v("actor", actor);
        v("footLeftControl", footLeftControl);
        v("footRightControl", footRightControl);
        v("footLeftPosition", footLeftPosition);
        v("footRightPosition", footRightPosition);
    }
    template <class M>
    void Methods(M& m) {
        m("Init", &Superman::Init);
        m("StartCheckPose", &Superman::StartCheckPose);
    }

    /// Climb speed, world units per second.
    static constexpr float kFlySpeed = 10;
    /// How far the character rises above a piece before it moves, and how far it moves.
    static constexpr float kWrapHeight = 15;
    static constexpr float kWrapStep = 30;

    /// Finds the body (same node) and the actor (this node or above); fills the start heights.
    void OnCreate() override;
    /// A fresh cape, and the backgrounds back at their start heights.
    void Init();
    /// Starts the flight and the background wrap; holds the feet where they are now.
    void StartCheckPose();
    platform::Routine FlyRoutine();
    platform::Routine BackgroundRoutine();

    /// Bottom to top; three are handled.
    std::vector<platform::Node*> backgrounds;
    platform::Cloth* cape = nullptr;
    std::vector<float> backgroundHeights;
    platform::Rigidbody* body = nullptr;
    ActorNew* actor = nullptr;
    IKControl* footLeftControl = nullptr;
    IKControl* footRightControl = nullptr;
    platform::vec3 footLeftPosition{0};
    platform::vec3 footRightPosition{0};

private:
    void FillHeights();
};

}  // namespace game
