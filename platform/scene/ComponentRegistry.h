// Reflection of component types. Each type lists its serialised fields once, in a member template
//     template <class V> void Fields(V& v) { Base::Fields(v); v("radius", radius); v("target", target); }
// and, optionally, its bindable methods
//     template <class M> void Methods(M& m) { m("Init", &Type::Init); }
// and registers in its .cpp with REGISTER_COMPONENT(Type, Base) (Base: Component, Behaviour or another
// registered type). The registry then gives creation by type name, field visiting (used by the content
// loader), copying every field between two components of one type, and reference remapping.
//
// Field kinds: bool, int, unsigned (a layer mask in files), float, std::string, enums with ENUM_NAMES,
// vec2/3/4, quat, Color, Color32, Node*, pointers to components, std::vector of any of these, plain
// records with their own Fields, and Action<...> events that files bind to registered methods. Another
// module adds a kind by specialising platform::FieldTraits<T> with CustomFieldType<T>("Name") and
// registering a reader for "Name" with the content loader.
#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Node;
class FieldVisitor;
struct MethodInfo;

enum class FieldKind {
    Bool,
    Int,
    UInt,
    Float,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Color32,
    NodeRef,
    ComponentRef,
    Array,
    Record,
    Event,
    Custom
};

/// Where copied nodes and components went: references to keys become references to values.
struct ReferenceMap {
    std::unordered_map<const Node*, Node*> nodes;
    std::unordered_map<const Component*, Component*> components;
    /// Nodes and components about to go with no copy: a reference to one becomes null and is counted
    /// in `lost`, so the caller can refuse a change that would leave it dangling.
    std::unordered_set<const void*> gone;
    mutable int lost = 0;

    /// The copy of `node`, or `node` itself when it was not copied.
    Node* Map(Node* node) const {
        if (Gone(node)) return nullptr;
        auto it = nodes.find(node);
        return it == nodes.end() ? node : it->second;
    }
    Component* Map(Component* component) const {
        if (Gone(component)) return nullptr;
        auto it = components.find(component);
        return it == components.end() ? component : it->second;
    }

private:
    bool Gone(const void* object) const {
        if (!object || gone.empty() || !gone.contains(object)) return false;
        ++lost;
        return true;
    }
};

/// How reflection treats one C++ type; one static description per type (see FieldTypeOf).
struct FieldType {
    FieldKind kind = FieldKind::Custom;
    /// For messages ("float", "Collider", "AnimationCurve"); for Custom kinds the reader's key.
    std::string_view name;
    /// Assigns the value at `from` to the value at `to` (both of this type).
    void (*copy)(void* to, const void* from) = nullptr;
    /// Puts the value back to a default-made one (an event loses its handlers, an array its elements).
    void (*reset)(void* value) = nullptr;
    /// Retargets references inside the value; null when the type holds none.
    void (*remap)(void* value, const ReferenceMap& map) = nullptr;

    // Enum: names in value order (value i has name i).
    std::span<const std::string_view> enumNames;
    int (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, int index) = nullptr;

    // ComponentRef: the pointee's type check and access.
    bool (*accepts)(const Component* candidate) = nullptr;
    Component* (*getComponent)(const void* value) = nullptr;
    void (*setComponent)(void* value, Component* target) = nullptr;

    // Array.
    const FieldType* element = nullptr;
    std::size_t (*size)(const void* array) = nullptr;
    void (*resize)(void* array, std::size_t count) = nullptr;
    void* (*at)(void* array, std::size_t index) = nullptr;

    // Record: visits the record's own fields.
    void (*visit)(void* record, FieldVisitor& visitor) = nullptr;

    // Event: adds a handler calling `method` on `target`; false when the signatures do not fit.
    bool (*bind)(void* action, Component& target, const MethodInfo& method) = nullptr;
    /// Number of handlers bound from content (for checks and tests).
    int (*boundCount)(const void* action) = nullptr;
};

/// Receives each field of an object: its name, its address and its type description.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, void* value, const FieldType& type) = 0;
};

/// FieldTraits<T>::Make() describes T; specialise it (in namespace platform) to add a field kind.
template <class T, class Enable = void>
struct FieldTraits;

/// The description of T, made once.
template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = FieldTraits<T>::Make();
    return type;
}

/// What Fields(v) receives: forwards each field to a runtime FieldVisitor.
struct FieldAdapter {
    FieldVisitor& visitor;
    template <class T>
    void operator()(std::string_view name, T& field) {
        visitor.Field(name, &field, FieldTypeOf<T>());
    }
};

template <class T>
concept HasFields = requires(T& t, FieldAdapter& a) {
    t.Fields(a);
};

/// Visits the fields of any object with a Fields member (none otherwise).
template <class T>
void VisitFields(T& object, FieldVisitor& visitor) {
    if constexpr (HasFields<T>) {
        FieldAdapter adapter{visitor};
        object.Fields(adapter);
    }
}

// ---- Enums ---------------------------------------------------------------------------------------

/// Declares the file names of an enum at namespace scope, in value order starting at 0:
///     enum class Side { Left, Right };  ENUM_NAMES(Side, "Left", "Right")
#define ENUM_NAMES(Enum, ...)                                  \
    [[maybe_unused]] constexpr auto LimberEnumNames(Enum) {    \
        return std::to_array<std::string_view>({__VA_ARGS__}); \
    }
/// The same for an enum declared inside a class (write it inside the class).
#define CLASS_ENUM_NAMES(Enum, ...)                            \
    friend constexpr auto LimberEnumNames(Enum) {              \
        return std::to_array<std::string_view>({__VA_ARGS__}); \
    }

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T e) {
    LimberEnumNames(e);
};

// ---- Methods -------------------------------------------------------------------------------------

/// A bindable method: `invoker` holds std::function<void(Component&, std::decay_t<Args>...)>.
struct MethodInfo {
    std::string name;
    std::any invoker;
};

template <class T>
class MethodCollector {
public:
    explicit MethodCollector(std::vector<MethodInfo>& out) : out(out) {}

    template <class C, class R, class... A>
    void operator()(std::string_view name, R (C::*method)(A...)) {
        Add<A...>(name, [method](Component& c, A... args) { (static_cast<T&>(c).*method)(args...); });
    }
    template <class C, class R, class... A>
    void operator()(std::string_view name, R (C::*method)(A...) const) {
        Add<A...>(name, [method](Component& c, A... args) { (static_cast<T&>(c).*method)(args...); });
    }

private:
    // Stored by decayed parameter types, so a method taking `const std::string&` fits an
    // Action<std::string> and the other way round.
    template <class... A, class F>
    void Add(std::string_view name, F call) {
        out.push_back(
            {std::string(name), std::function<void(Component&, std::decay_t<A>...)>(
                                    [call](Component& c, std::decay_t<A>... args) { call(c, args...); })});
    }
    std::vector<MethodInfo>& out;
};

/// The handler an event binding adds to an Action: a method of a target component. Copies are
/// retargeted by remapping like any other reference.
template <class... Args>
struct BoundCall {
    Component* target = nullptr;
    std::string method;
    std::function<void(Component&, Args...)> call;
    void operator()(Args... args) const {
        if (target) call(*target, args...);
    }
};

// ---- Component types -----------------------------------------------------------------------------

class ComponentType {
public:
    std::string_view Name() const { return name; }
    /// The registered base type; null when the base is Component or Behaviour.
    const ComponentType* Base() const;
    /// False for abstract types.
    bool CanCreate() const { return create != nullptr; }
    /// A new component of this type, not yet on a node; null for abstract types.
    std::unique_ptr<Component> Create() const { return create ? create() : nullptr; }
    /// Visits every field of `component` (must be of this type or derived).
    void VisitFields(Component& component, FieldVisitor& visitor) const { visit(component, visitor); }
    /// True when `component` is of this type or a type derived from it.
    bool IsInstance(const Component& component) const { return isInstance(component); }
    /// True when this is `other` or derives from it.
    bool Is(const ComponentType& other) const;
    /// Bindable method by name, this type's first, then its bases'; null if none. `instance` is any
    /// component of this type (the method list is gathered from it on first use).
    const MethodInfo* FindMethod(std::string_view methodName, Component& instance) const;
    /// True for types derived from Behaviour (they have an enabled flag).
    bool IsBehaviour() const { return behaviour; }
    /// The type's order within each frame phase (its `static constexpr int executionOrder`, see
    /// Component.h); lower runs first, equal orders run in order of first enable.
    int ExecutionOrder() const { return executionOrder; }
    /// The per-frame hooks the type overrides (FrameHook mask).
    std::uint8_t FrameHooks() const { return frameHooks; }
    /// Gives `component` (of this type) its frame hooks and execution order.
    void ApplyFrameTraits(Component& component) const;

    template <class T, class BaseT>
    static ComponentType Make(std::string typeName);

private:
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*visit)(Component&, FieldVisitor&) = nullptr;
    bool (*isInstance)(const Component&) = nullptr;
    void (*collectMethods)(Component&, std::vector<MethodInfo>&) = nullptr;
    mutable std::vector<MethodInfo> methods;
    mutable bool methodsCollected = false;
    bool behaviour = false;
    int executionOrder = 0;
    std::uint8_t frameHooks = kFrameHookAll;
    friend class ComponentRegistry;
};

class ComponentRegistry {
public:
    /// Registers a type (done by REGISTER_COMPONENT before main); a second type of one name is refused.
    static void Add(ComponentType type);
    /// Type by its registered name; null if unknown.
    static const ComponentType* Find(std::string_view name);
    /// The registered type of a C++ type or of a component's runtime type; null if not registered.
    static const ComponentType* Of(std::type_index type);
    static const ComponentType* Of(const Component& component);
    template <class T>
    static const ComponentType* Of() {
        return Of(typeid(T));
    }
    /// Every registered type, by name.
    static std::vector<const ComponentType*> All();

    /// Writes every registered field of `from` into `to`; both must have the same registered runtime
    /// type (false with an error in the log otherwise). References are copied as they are.
    static bool CopyValues(const Component& from, Component& to);
    /// Retargets every node, component and event reference in `component` through `map`.
    static void RemapReferences(Component& component, const ReferenceMap& map);
};

template <class T, class BaseT>
struct ComponentRegistrar {
    static_assert(std::is_base_of_v<Component, BaseT> && std::is_base_of_v<BaseT, T>,
                  "REGISTER_COMPONENT(Type, Base): Type must derive from Base, Base from Component");
    explicit ComponentRegistrar(std::string_view spelledName) {
        // "game::Stage" registers as "Stage": files name types without their namespace.
        auto colon = spelledName.rfind(':');
        if (colon != std::string_view::npos) spelledName.remove_prefix(colon + 1);
        while (!spelledName.empty() && spelledName.front() == ' ') spelledName.remove_prefix(1);
        ComponentRegistry::Add(ComponentType::Make<T, BaseT>(std::string(spelledName)));
    }
};

#define LIMBER_CONCAT_INNER(a, b) a##b
#define LIMBER_CONCAT(a, b) LIMBER_CONCAT_INNER(a, b)

/// Registers a component type; write it once in the type's .cpp, at namespace scope. Engine names
/// (Component, Behaviour) resolve without qualification.
#define REGISTER_COMPONENT(Type, Base)                                                      \
    namespace LIMBER_CONCAT(limberRegistration, __COUNTER__) {                              \
        using namespace ::platform;                                                         \
        [[maybe_unused]] const ::platform::ComponentRegistrar<Type, Base> registrar(#Type); \
    }

// ---- Field traits for the built-in kinds ---------------------------------------------------------

template <class T>
void CopyAs(void* to, const void* from) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}

template <class T>
FieldType PlainFieldType(FieldKind kind, std::string_view name) {
    FieldType t;
    t.kind = kind;
    t.name = name;
    t.copy = &CopyAs<T>;
    t.reset = [](void* v) { *static_cast<T*>(v) = T{}; };
    return t;
}

/// A field kind handled by a reader registered under `name` with the content loader (curves, assets).
template <class T>
FieldType CustomFieldType(std::string_view name, void (*remap)(void*, const ReferenceMap&) = nullptr) {
    FieldType t = PlainFieldType<T>(FieldKind::Custom, name);
    t.remap = remap;
    return t;
}

template <>
struct FieldTraits<bool> {
    static FieldType Make() { return PlainFieldType<bool>(FieldKind::Bool, "bool"); }
};
template <>
struct FieldTraits<int> {
    static FieldType Make() { return PlainFieldType<int>(FieldKind::Int, "int"); }
};
template <>
struct FieldTraits<std::uint32_t> {
    static FieldType Make() { return PlainFieldType<std::uint32_t>(FieldKind::UInt, "unsigned"); }
};
template <>
struct FieldTraits<float> {
    static FieldType Make() { return PlainFieldType<float>(FieldKind::Float, "float"); }
};
template <>
struct FieldTraits<std::string> {
    static FieldType Make() { return PlainFieldType<std::string>(FieldKind::String, "string"); }
};
template <>
struct FieldTraits<vec2> {
    static FieldType Make() { return PlainFieldType<vec2>(FieldKind::Vec2, "vec2"); }
};
template <>
struct FieldTraits<vec3> {
    static FieldType Make() { return PlainFieldType<vec3>(FieldKind::Vec3, "vec3"); }
};
template <>
struct FieldTraits<vec4> {
    static FieldType Make() { return PlainFieldType<vec4>(FieldKind::Vec4, "vec4"); }
};
template <>
struct FieldTraits<quat> {
    static FieldType Make() { return PlainFieldType<quat>(FieldKind::Quat, "rotation"); }
};
template <>
struct FieldTraits<Color> {
    static FieldType Make() { return PlainFieldType<Color>(FieldKind::Color, "colour"); }
};
template <>
struct FieldTraits<Color32> {
    static FieldType Make() { return PlainFieldType<Color32>(FieldKind::Color32, "colour"); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<NamedEnum<T>>> {
    static FieldType Make() {
        static constexpr auto names = LimberEnumNames(T{});
        FieldType t = PlainFieldType<T>(FieldKind::Enum, "enum");
        t.enumNames = std::span<const std::string_view>(names.data(), names.size());
        t.getEnum = [](const void* v) { return int(*static_cast<const T*>(v)); };
        t.setEnum = [](void* v, int i) { *static_cast<T*>(v) = static_cast<T>(i); };
        return t;
    }
};

template <>
struct FieldTraits<Node*> {
    static FieldType Make() {
        FieldType t = PlainFieldType<Node*>(FieldKind::NodeRef, "node");
        t.remap = [](void* v, const ReferenceMap& map) {
            auto& ref = *static_cast<Node**>(v);
            ref = map.Map(ref);
        };
        return t;
    }
};

template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static FieldType Make() {
        FieldType t = PlainFieldType<T*>(FieldKind::ComponentRef, "component");
        t.accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        t.getComponent = [](const void* v) -> Component* { return *static_cast<T* const*>(v); };
        t.setComponent = [](void* v, Component* c) { *static_cast<T**>(v) = dynamic_cast<T*>(c); };
        t.remap = [](void* v, const ReferenceMap& map) {
            auto& ref = *static_cast<T**>(v);
            if (ref) ref = dynamic_cast<T*>(map.Map(static_cast<Component*>(ref)));
        };
        return t;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static_assert(!std::is_same_v<E, bool>,
                  "use std::vector<char> or a record: vector<bool> has no element addresses");
    static FieldType Make() {
        FieldType t = PlainFieldType<std::vector<E>>(FieldKind::Array, "array");
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* a) { return static_cast<const std::vector<E>*>(a)->size(); };
        t.resize = [](void* a, std::size_t n) { static_cast<std::vector<E>*>(a)->resize(n); };
        t.at = [](void* a, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(a))[i]; };
        if (FieldTypeOf<E>().remap)
            t.remap = [](void* a, const ReferenceMap& map) {
                for (E& e : *static_cast<std::vector<E>*>(a)) FieldTypeOf<E>().remap(&e, map);
            };
        return t;
    }
};

/// Remaps every field of a record in place.
void RemapFields(void* object, void (*visit)(void*, FieldVisitor&), const ReferenceMap& map);

template <class T>
struct FieldTraits<T,
                   std::enable_if_t<std::is_class_v<T> && HasFields<T> && !std::is_base_of_v<Component, T>>> {
    static FieldType Make() {
        FieldType t = PlainFieldType<T>(FieldKind::Record, "record");
        t.visit = [](void* r, FieldVisitor& v) { VisitFields(*static_cast<T*>(r), v); };
        t.remap = [](void* r, const ReferenceMap& map) {
            RemapFields(
                r, [](void* o, FieldVisitor& v) { VisitFields(*static_cast<T*>(o), v); }, map);
        };
        return t;
    }
};

template <class... Args>
struct FieldTraits<Action<Args...>> {
    using A = Action<Args...>;
    static FieldType Make() {
        FieldType t = PlainFieldType<A>(FieldKind::Event, "event");
        t.bind = [](void* action, Component& target, const MethodInfo& method) {
            BoundCall<Args...> bound{&target, method.name, {}};
            if (auto* exact =
                    std::any_cast<std::function<void(Component&, std::decay_t<Args>...)>>(&method.invoker)) {
                bound.call = [f = *exact](Component& c, Args... args) { f(c, args...); };
            } else if (auto* plain = std::any_cast<std::function<void(Component&)>>(&method.invoker)) {
                // A method without parameters can take any event; the event's arguments are dropped.
                bound.call = [f = *plain](Component& c, Args...) { f(c); };
            } else {
                return false;
            }
            static_cast<A*>(action)->Add(std::move(bound));
            return true;
        };
        t.remap = [](void* action, const ReferenceMap& map) {
            static_cast<A*>(action)->ForEachHandler([&](typename A::Handler& h) {
                if (auto* bound = h.template target<BoundCall<Args...>>())
                    bound->target = map.Map(bound->target);
            });
        };
        t.boundCount = [](const void* action) {
            int n = 0;
            static_cast<const A*>(action)->ForEachHandler([&](const typename A::Handler& h) {
                n += h.template target<BoundCall<Args...>>() != nullptr;
            });
            return n;
        };
        return t;
    }
};

// ---- ComponentType::Make -------------------------------------------------------------------------

template <class T>
concept HasMethods = requires(T& t, MethodCollector<T>& m) {
    t.Methods(m);
};

class Behaviour;

template <class T, class BaseT>
ComponentType ComponentType::Make(std::string typeName) {
    ComponentType t;
    t.name = std::move(typeName);
    t.type = typeid(T);
    t.baseType = typeid(BaseT);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t.create = []() -> std::unique_ptr<Component> {
            auto made = std::make_unique<T>();
            SetFrameTraits<T>(*made);
            return made;
        };
    t.visit = [](Component& c, FieldVisitor& v) { ::platform::VisitFields(static_cast<T&>(c), v); };
    t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (HasMethods<T>)
        t.collectMethods = [](Component& c, std::vector<MethodInfo>& out) {
            MethodCollector<T> collector(out);
            static_cast<T&>(c).Methods(collector);
        };
    t.behaviour = std::is_base_of_v<Behaviour, T>;
    t.executionOrder = T::executionOrder;
    t.frameHooks = FrameHooksOf<T>();
    return t;
}

}  // namespace platform
