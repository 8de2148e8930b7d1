/*
 * Transplants an authored rig onto a model by matching node names. Apply on the model root
 * rebuilds the scale, bone list, name cache and copy map, then takes the origins in their listed
 * order: components go onto the bone of the same name, and a node without such a bone is moved
 * into the model itself. References between components are remapped after the last origin, because
 * one may name a component whose copy is made later.
 */
#include "game/character/ActorComponents.h"

#include "game/character/IKControl.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rig/ComponentCopy.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Node;

namespace {

// An inactive node cuts off its whole subtree, so bones below it cannot be matched by name.
void CollectActive(Node& node, std::vector<Node*>& out) {
    if (!node.ActiveInHierarchy()) return;
    out.push_back(&node);
    for (Node* child : node.Children()) CollectActive(*child, out);
}

}  // namespace

void ActorComponents::Apply(Node& modelRoot) {
    scaleRatio = modelRoot.LossyScale().x;
    boneCache.clear();
    modelBones.clear();
    CollectActive(modelRoot, modelBones);
    copies = {};
    std::vector<Component*> components;
    for (Node* origin : origins) {
        if (!origin) continue;
        components.clear();
        for (int i = 0; i < origin->ComponentCount(); ++i) components.push_back(&origin->ComponentAt(i));
        Apply(*origin, components);
    }
    // A copy that still names an origin component would drive the switched-off rig.
    for (const auto& [origin, copy] : copies.components)
        platform::ComponentRegistry::RemapReferences(*copy, copies);
}

void ActorComponents::Apply(Node& origin, const std::vector<Component*>& components) {
    auto cached = boneCache.find(origin.Name());
    Node* bone = cached != boneCache.end() ? cached->second : FindBone(origin.Name());
    if (bone) {
        CopyComponents(components, *bone);
        return;
    }
    Node* parentBone = origin.Parent() ? FindBone(origin.Parent()->Name()) : nullptr;
    origin.SetParent(parentBone, true);
    // Only the position is zeroed; rotation and scale stay as SetParent left them.
    origin.SetLocalPosition(platform::kVec3Zero);
}

Node* ActorComponents::FindBone(std::string_view name) {
    if (auto it = boneCache.find(std::string(name)); it != boneCache.end()) return it->second;
    // When several bones share a name, the first in depth-first order wins and is cached. Misses
    // are not cached, so they are searched for again.
    for (Node* bone : modelBones)
        if (bone->Name() == name) {
            boneCache.emplace(std::string(name), bone);
            return bone;
        }
    return nullptr;
}

void ActorComponents::CopyComponents(const std::vector<Component*>& components, Node& bone) {
    bone.SetActive(false);
    for (Component* source : components) {
        // A copy keeps its origin's world size: local sizes are divided by the bone's scale over the
        // origin's. An origin rig scaled with its model (a tall character's) thus gives colliders that
        // are as big as the model; one at scale 1 on a model scaled for import keeps authored sizes.
        float originScale = source ? source->GetNode().LossyScale().x : 1.0f;
        // The model root's x scale stands in for every bone's. With a root at 100 and an origin at
        // 1 the ratio is 100, so a radius of 0.5 becomes 0.005, which is 0.5 again in the world.
        // With both at 100 the ratio is 1 and the radius stays 0.5. A zero scale on either side
        // also gives 1, which avoids dividing by zero.
        float ratio = originScale != 0 && scaleRatio != 0 ? scaleRatio / originScale : 1.0f;
        if (!source || platform::ComponentAs<platform::RectTransform>(*source)) continue;
        Component* copy = platform::ComponentCopy::AddComponentLike(bone, *source);
        if (!copy) continue;
        CopyClassValues(*source, *copy);
        copies.components[source] = copy;
        // This has to follow CopyClassValues, which would otherwise overwrite the retargeted bones
        // with the origin's references.
        if (auto* control = platform::ComponentAs<IKControl>(*copy))
            control->RetargetBones(modelBones, boneCache);
        if (auto* sphere = platform::ComponentAs<platform::SphereCollider>(*copy)) {
            auto& from = static_cast<const platform::SphereCollider&>(*source);
            sphere->radius = from.radius / ratio;
            sphere->center = from.center / ratio;
        } else if (auto* box = platform::ComponentAs<platform::BoxCollider>(*copy)) {
            auto& from = static_cast<const platform::BoxCollider&>(*source);
            box->size = from.size / ratio;
            box->center = from.center / ratio;
        }
    }
    // Bones come from the list of active nodes, so this restores the state they had.
    bone.SetActive(true);
}

bool ActorComponents::CopyClassValues(const Component& source, Component& target) {
    return platform::ComponentCopy::CopyFields(source, target);
}

}  // namespace game

REGISTER_COMPONENT(game::ActorComponents, Behaviour)
