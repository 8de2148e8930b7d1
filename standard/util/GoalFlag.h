// A breakable goal made of physics blocks and pillars: Init freezes them in their recorded places,
// Touch sets them free and blows them apart. Templates bind both to events.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Node;
class Rigidbody;
}  // namespace platform

namespace standard {

class GoalFlag : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("blockParent", blockParent);
        v("pillars", pillars);
        v("blocks", blocks);
        v("blockInitPositions", blockInitPositions);
        v("pillarInitPositions", pillarInitPositions);
    }
    template <class M>
    void Methods(M& m) {
        m("Init", &GoalFlag::Init);
        m("Touch", &GoalFlag::Touch);
    }

    /// Collects the blocks under blockParent, records the local positions and logs "GoalFlag".
    void OnCreate() override;
    /// Every block, then every pillar: kinematic, back at its recorded local position, upright.
    void Init();
    /// Every block, then every pillar: dynamic, pushed by an explosion of 200 (force mode) centred one
    /// unit behind the flag, radius 50.
    void Touch();

    platform::Node* blockParent = nullptr;
    std::vector<platform::Rigidbody*> pillars;
    std::vector<platform::Rigidbody*> blocks;
    std::vector<platform::vec3> blockInitPositions;
    std::vector<platform::vec3> pillarInitPositions;
};

}  // namespace standard
