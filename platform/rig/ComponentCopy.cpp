/*
 * Builds components from their registry entries, so a caller needs only a runtime type or a sample
 * object, and leaves field copying to the registry.
 */
#include "platform/rig/ComponentCopy.h"

#include <string>
#include <typeinfo>

#include "platform/core/Log.h"

namespace platform {

Component* ComponentCopy::AddComponent(Node& node, const ComponentType& type) {
    std::unique_ptr<Component> made = type.Create();
    if (!made) {
        LogError("AddComponent: " + node.Path() + ": the component type \"" + std::string(type.Name()) +
                 "\" is abstract and cannot be added");
        return nullptr;
    }
    return &node.AddComponent(std::move(made));
}

// The lookup uses the sample's exact dynamic type: an unregistered class derived from a registered
// one is refused, not added as its base.
Component* ComponentCopy::AddComponentLike(Node& node, const Component& sample) {
    const ComponentType* type = ComponentRegistry::Of(sample);
    if (!type) {
        LogError(std::string("AddComponent: ") + node.Path() + ": the component type " +
                 typeid(sample).name() + " is not registered");
        return nullptr;
    }
    return AddComponent(node, *type);
}

bool ComponentCopy::CopyFields(const Component& source, Component& target) {
    return ComponentRegistry::CopyValues(source, target);
}

}  // namespace platform
