// The start pose of a character, stored as the positions of its handle nodes, put in place when the
// stage is created (before the character's first frame, so its controls take them as start positions).
// Grips are addressed by their order in the subtree: upper body, left wrist, right wrist, left ankle,
// right ankle, head. Two switches capture the current positions into the stored values: one for the
// level editor (on a value change), one at run time (on the next frame).
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {
class Node;
}

namespace game {

class StartHandleSet : public platform::Behaviour {
public:
    /// Number of grips that have a stored position.
    static constexpr int kStoredHandles = 6;

    template <class V>
    void Fields(V& v) {
        v("root", root);
        v("rootM", rootM);
        v("upperBody", upperBody);
        v("wristL", wristL);
        v("wristR", wristR);
        v("ankleL", ankleL);
        v("ankleR", ankleR);
        v("head", head);
        v("handles", handles);
        v("setPosition", setPosition);
        v("checkStartPosition", checkStartPosition);
    }

    /// The body's root handle node; may be none.
    platform::Node* root = nullptr;
    /// Stored position of `root` (captured from its local position, applied as its world position).
    platform::vec3 rootM{0};
    /// Stored local positions of the handle nodes of grips 0 to 5.
    platform::vec3 upperBody{0};
    platform::vec3 wristL{0};
    platform::vec3 wristR{0};
    platform::vec3 ankleL{0};
    platform::vec3 ankleR{0};
    platform::vec3 head{0};
    /// The grips' nodes in the subtree, found when created.
    std::vector<platform::Node*> handles;
    /// Run-time capture switch; cleared after use.
    bool setPosition = false;
    /// Level-editor capture switch; cleared after use.
    bool checkStartPosition = false;

    /// The grips' nodes in the subtree, in order (active nodes, depth first).
    void CollectHandles(std::vector<platform::Node*>& out) const;
    /// Copies the current handle positions (parents of `grips`) into the stored values.
    void Capture(const std::vector<platform::Node*>& grips);

    void OnCreate() override;
    void Update() override;
    void OnValidate() override;

private:
    platform::vec3* Stored(int index);
};

}  // namespace game
