// Copies of node trees (templates or live nodes).
#pragma once

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

/// Copies `original`'s tree with every registered component (all fields copied; references into the
/// tree point at the copies, others stay), names the copy's root original's name + "(Clone)" and puts it
/// under `parent` (null: a root). `keepWorld` keeps original's world placement, else its local one is
/// used under the parent. The copy goes to parent's scene, else original's scene when that is live; a
/// template copied as a root needs its scene named (the overload below), so this returns null with a
/// logged error then. Creation hooks of the copy's active nodes run before this returns; templates
/// themselves never run.
Node* Instantiate(const Node& original, Node* parent = nullptr, bool keepWorld = true);
/// The same, as a new root of `scene`.
Node& Instantiate(const Node& original, Scene& scene);

/// Copies the tree of a component's node and returns the copy's matching component; null if none.
template <class T>
T* Instantiate(const T& component, Node* parent = nullptr, bool keepWorld = true) {
    const Node& node = component.GetNode();
    Node* copy = Instantiate(node, parent, keepWorld);
    if (!copy) return nullptr;
    for (int i = 0; i < node.ComponentCount(); ++i)
        if (&node.ComponentAt(i) == &component && i < copy->ComponentCount())
            return dynamic_cast<T*>(&copy->ComponentAt(i));
    return nullptr;
}

/// Copies `source`'s tree into `scene` under `parent` without activating anything beyond what the
/// parent allows: the copy's root is left inactive (activeSelf false) for the caller to switch on.
/// `map` receives every copied node and component, and the copies are already remapped through it.
/// Components of unregistered types are left out with a logged error. For loaders.
Node& CopyTree(const Node& source, Scene& scene, Node* parent, ReferenceMap& map);

}  // namespace platform
