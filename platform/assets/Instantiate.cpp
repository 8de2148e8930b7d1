/*
 * Copies a node tree in passes: nodes and fresh components first, then field values, then
 * references, with the reference map and the list of component pairs linking the passes. The root
 * stays inactive meanwhile. CopyTree leaves switching it on to its caller, while Instantiate does
 * so last, once the copy is named, placed and parented.
 */
#include "platform/assets/Instantiate.h"

#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"

namespace platform {

namespace {

// Expects `copy` to have its name and active flag already; fills in the rest and recurses into the
// children.
void CopyNode(const Node& source, Node& copy, ReferenceMap& map,
              std::vector<std::pair<const Component*, Component*>>& made) {
    map.nodes[&source] = &copy;
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    copy.SetLocalPosition(source.LocalPosition());
    copy.SetLocalRotation(source.LocalRotation());
    copy.SetLocalScale(source.LocalScale());
    for (int i = 0; i < source.ComponentCount(); ++i) {
        const Component& from = source.ComponentAt(i);
        if (from.IsDestroying()) continue;
        const ComponentType* type = ComponentRegistry::Of(from);
        std::unique_ptr<Component> made_ = type ? type->Create() : nullptr;
        if (!made_) {
            LogError("Instantiate: a component on " + source.Path() +
                     " is not of a registered type; it is not copied");
            continue;
        }
        Component& to = copy.AddComponent(std::move(made_));
        map.components[&from] = &to;
        made.push_back({&from, &to});
    }
    for (Node* child : source.Children()) {
        if (child->IsDestroying()) continue;
        Node& childCopy = copy.GetScene().CreateNode(child->Name(), &copy);
        childCopy.SetActive(child->ActiveSelf());
        CopyNode(*child, childCopy, map, made);
    }
}

}  // namespace

Node& CopyTree(const Node& source, Scene& scene, Node* parent, ReferenceMap& map) {
    Node& root = scene.CreateNode(source.Name(), parent);
    // Nothing below may wake up before every field and reference is in place.
    root.SetActive(false);
    std::vector<std::pair<const Component*, Component*>> made;
    CopyNode(source, root, map, made);
    for (auto [from, to] : made) {
        ComponentRegistry::CopyValues(*from, *to);
        // `to` was created from the registered type of `from`, so when this cast succeeds the
        // static_cast below holds too.
        if (auto* b = dynamic_cast<Behaviour*>(to))
            b->SetEnabled(static_cast<const Behaviour*>(from)->Enabled());
    }
    // Needs its own pass: a field may refer to a component copied later, and CopyValues would
    // overwrite remapped references with the source's.
    for (auto [from, to] : made) ComponentRegistry::RemapReferences(*to, map);
    return root;
}

namespace {

Node& InstantiateInto(const Node& original, Scene& scene, Node* parent, bool keepWorld) {
    ReferenceMap map;
    Node& copy = CopyTree(original, scene, nullptr, map);
    copy.SetName(original.Name() + "(Clone)");
    // The copy starts as a root at the original's world placement.
    copy.SetLocalPosition(original.Position());
    copy.SetLocalRotation(original.Rotation());
    copy.SetLocalScale(original.LossyScale());
    if (parent) {
        // For an original at local x 2 under an unrotated, unscaled parent at x 10, the copy
        // stands at 12 here; without keepWorld it goes back to 2, now relative to the new parent.
        if (!keepWorld) {
            copy.SetLocalPosition(original.LocalPosition());
            copy.SetLocalRotation(original.LocalRotation());
            copy.SetLocalScale(original.LocalScale());
        }
        copy.SetParent(parent, keepWorld);
    }
    // Comes last, so creation hooks see the final name, placement and parent.
    copy.SetActive(original.ActiveSelf());
    return copy;
}

}  // namespace

Node& Instantiate(const Node& original, Scene& scene) {
    return InstantiateInto(original, scene, nullptr, true);
}

Node* Instantiate(const Node& original, Node* parent, bool keepWorld) {
    Scene* scene = parent ? &parent->GetScene() : nullptr;
    // A parent's scene wins even when the original's own scene is live.
    if (!scene && original.GetScene().IsLive()) scene = &original.GetScene();
    if (!scene) {
        LogError("Instantiate: " + original.Path() +
                 " has no scene to go to (no parent, and a template's copy needs its scene named)");
        return nullptr;
    }
    return &InstantiateInto(original, *scene, parent, keepWorld);
}

}  // namespace platform
