// Making and filling components by their runtime type, for code that copies parts of one tree onto
// another (a character rig onto a model). Every type involved must be registered (REGISTER_COMPONENT).
#pragma once

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace platform {

class ComponentCopy {
public:
    /// Adds a new component of `type` to `node` and returns it; its hooks run as for any added
    /// component (at once on an active node, deferred while inactive). Null with an error in the log
    /// when the type cannot be made (abstract).
    static Component* AddComponent(Node& node, const ComponentType& type);
    /// Adds a new component of `sample`'s runtime type to `node` (fields at their defaults). Null with an
    /// error in the log when that type is not registered or cannot be made.
    static Component* AddComponentLike(Node& node, const Component& sample);
    /// Writes every reflected field of `source` into `target`, base types' fields included; node and
    /// component references are copied as they are (both then point at the same things). False with an
    /// error in the log when the two are not of one registered runtime type.
    static bool CopyFields(const Component& source, Component& target);
};

}  // namespace platform
