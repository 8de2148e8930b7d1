// A target of a check point stage: the node's position, a radius and the body part that must reach it.
// Every frame it measures, in the picture plane (x and y), whether that part's handle is inside.
#pragma once

#include "game/character/BodyPart.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Node;
}

namespace game {

class ActorNew;

class CheckPoint : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("notCheck", notCheck);
        v("radius", radius);
        v("bodyPart", type);  // "type" names the component in files
        v("checking", checking);
        v("isInside", isInside);
        v("target", target);
        v("offset", offset);
    }

    /// Stores `checking`, takes the handle node of the actor's control for `type`, clears isInside.
    void Init(ActorNew& actor, bool checking);
    /// isInside = planar distance from the target to this node < radius (while checking, with a target).
    void Measure();
    /// Measure, every frame; the check routine measures again at every physics step it judges.
    void Update() override { Measure(); }

    /// Takes no part in the pass test.
    bool notCheck = false;
    /// World units; exactly this far away is outside.
    float radius = 1;
    BodyPart type = BodyPart::None;
    bool checking = false;
    bool isInside = false;
    /// The handle node measured.
    platform::Node* target = nullptr;
    /// Own position minus the target's, z set to 0, from the last measurement.
    platform::vec3 offset{0};
};

}  // namespace game
