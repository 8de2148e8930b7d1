// The origin rig of a character: nodes named like the model's bones that carry the IK controls, chain
// solvers, look components, colliders and the contact detector, authored once for every model. Apply
// copies them onto a model's bones of the same names (collider sizes keep the origin's world size: a
// model scaled for import keeps the authored sizes, and a rig scaled with a bigger model gives it bigger
// colliders) and moves origin nodes that have no counterpart into the model.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {
class Component;
class Node;
}  // namespace platform

namespace game {

class ActorComponents : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("origins", origins);
        v("scaleRatio", scaleRatio);
        v("modelBones", modelBones);
    }

    /// Origin-rig nodes whose components are transplanted, in processing order (authored). A root
    /// control collects only the controls transplanted before it, so it comes last.
    std::vector<platform::Node*> origins;
    /// The model root's world scale on x at the last transplant.
    float scaleRatio = 1;
    /// Every active node of the model root's subtree, the root first, depth first.
    std::vector<platform::Node*> modelBones;
    /// Bones already found by name; emptied at each transplant.
    std::unordered_map<std::string, platform::Node*> boneCache;
    /// Each transplanted component's copy, by its origin; emptied at each transplant.
    platform::ReferenceMap copies;

    /// Transplants the whole origin rig onto the model whose root is `model`. References between origin
    /// components (a control's look-fix list naming another origin control) then point at their copies;
    /// other references stay as they were copied.
    void Apply(platform::Node& model);
    /// Transplants one origin node: its components onto the bone of its name, or, without one, the node
    /// itself into the model under the bone named like its parent (the scene root when none), at local
    /// position (0, 0, 0).
    void Apply(platform::Node& origin, const std::vector<platform::Component*>& components);
    /// The model bone named exactly `name` (cached once found); none when no bone has the name.
    platform::Node* FindBone(std::string_view name);
    /// Adds copies of `components` onto `bone` (its transform-like parts skipped), with the bone inactive
    /// meanwhile so the copies are created from their copied values.
    void CopyComponents(const std::vector<platform::Component*>& components, platform::Node& bone);
    /// Copies every reflected field of `source` into `target` (same runtime type); references are shared.
    static bool CopyClassValues(const platform::Component& source, platform::Component& target);
};

}  // namespace game
