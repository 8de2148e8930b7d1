#include "platform/scene/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "platform/core/Log.h"

namespace platform {

namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
    // A type_index lookup hashes and compares the type's mangled name; copies and reads ask once or
    // more per component, so the answers for components are kept by their type_info's address.
    std::unordered_map<const std::type_info*, const ComponentType*> byInfo;
};

Registry& TheRegistry() {
    // Built on first use: registrations run during static initialisation, in no fixed order.
    static Registry registry;
    return registry;
}

struct FieldList final : FieldVisitor {
    std::vector<std::pair<void*, const FieldType*>> fields;
    // Room for the fields of nearly every type at once: a copy per component must not grow it often.
    FieldList() { fields.reserve(32); }
    void Field(std::string_view, void* value, const FieldType& type) override {
        fields.push_back({value, &type});
    }
};

struct Remapper final : FieldVisitor {
    const ReferenceMap& map;
    explicit Remapper(const ReferenceMap& map) : map(map) {}
    void Field(std::string_view, void* value, const FieldType& type) override {
        if (type.remap) type.remap(value, map);
    }
};

}  // namespace

const ComponentType* ComponentType::Base() const {
    return ComponentRegistry::Of(baseType);
}

void ComponentType::ApplyFrameTraits(Component& component) const {
    component.frameHooks = frameHooks;
    component.order = executionOrder;
    component.traitsKnown = true;
}

bool ComponentType::Is(const ComponentType& other) const {
    for (const ComponentType* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName, Component& instance) const {
    for (const ComponentType* t = this; t; t = t->Base()) {
        if (!t->methodsCollected) {
            if (t->collectMethods) t->collectMethods(instance, t->methods);
            t->methodsCollected = true;
        }
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    }
    return nullptr;
}

void ComponentRegistry::Add(ComponentType type) {
    Registry& r = TheRegistry();
    if (type.name.empty() || r.byName.contains(type.name) || r.byType.contains(type.type)) {
        LogError("REGISTER_COMPONENT: the component type \"" + type.name +
                 "\" is registered twice; the later one is ignored");
        return;
    }
    auto owned = std::make_unique<ComponentType>(std::move(type));
    r.byType[owned->type] = owned.get();
    r.byInfo.clear();  // a type asked for before it registered is known now
    r.byName.emplace(owned->name, std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Of(std::type_index type) {
    Registry& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Of(const Component& component) {
    Registry& r = TheRegistry();
    const std::type_info* info = &typeid(component);
    if (auto it = r.byInfo.find(info); it != r.byInfo.end()) return it->second;
    const ComponentType* type = Of(std::type_index(*info));
    r.byInfo.emplace(info, type);
    return type;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : TheRegistry().byName) out.push_back(type.get());
    return out;
}

bool ComponentRegistry::CopyValues(const Component& from, Component& to) {
    const ComponentType* type = Of(from);
    if (!type || type != Of(to)) {
        LogError("CopyValues: the two components are not of one registered type");
        return false;
    }
    if (&from == &to) return true;
    // Both are walked in the same order, so the i-th field of one is the i-th of the other.
    FieldList source, target;
    type->VisitFields(const_cast<Component&>(from), source);
    type->VisitFields(to, target);
    for (std::size_t i = 0; i < source.fields.size() && i < target.fields.size(); ++i)
        source.fields[i].second->copy(target.fields[i].first, source.fields[i].first);
    return true;
}

void ComponentRegistry::RemapReferences(Component& component, const ReferenceMap& map) {
    const ComponentType* type = Of(component);
    if (!type) return;
    Remapper remapper(map);
    type->VisitFields(component, remapper);
}

void RemapFields(void* object, void (*visit)(void*, FieldVisitor&), const ReferenceMap& map) {
    Remapper remapper(map);
    visit(object, remapper);
}

}  // namespace platform
