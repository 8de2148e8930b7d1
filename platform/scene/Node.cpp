/*
 * Implements a tree of scene nodes whose world transforms are computed on demand. Setters store
 * local values and mark the node and its subtree dirty; the next world-space read rebuilds the
 * cached matrix and rotation, ancestors first. World-space setters convert into the parent's space
 * and then go through the local ones. Changes of parent, activation and components are passed on
 * to the owning scene, whose root list stands in for a parent's child list when a node has no
 * parent.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace platform {

Node::Node(Scene& scene, std::string name) : scene(&scene), name(std::move(name)) {}
Node::~Node() = default;

void Node::SetLayer(int value) {
    assert(value >= 0 && value < 32 && "layers are numbered 0-31");
    // Where asserts are compiled out, a bad number still ends up in range: 40 becomes 31, -1
    // becomes 0.
    value = std::clamp(value, 0, 31);
    if (value == layer) return;
    layer = value;
    ++scene->layerVersion;
}

void Node::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    scene->RefreshActivation(*this);
}

Node& Node::Root() {
    Node* n = this;
    while (n->parent) n = n->parent;
    return *n;
}

Node* Node::Child(int index) const {
    return index >= 0 && index < int(children.size()) ? children[index] : nullptr;
}

void Node::RemoveFromParentList() {
    auto& list = parent ? parent->children : scene->roots;
    // From the back: a parent's children and the roots are torn down last first.
    auto it = std::find(list.rbegin(), list.rend(), this);
    // A reverse iterator's base() is one past its element, hence the next(): for the last of three
    // nodes, it.base() is end() and next(it).base() is index 2.
    if (it != list.rend()) list.erase(std::next(it).base());
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    if (newParent == parent) return;
    // IsChildOf counts the node itself, so this also refuses self-parenting. A cycle would leave
    // Root, Path and IsChildOf walking forever.
    if (newParent && newParent->IsChildOf(*this)) {
        LogError("SetParent: " + Path() + " cannot be put under itself or its descendant " +
                 newParent->Path());
        return;
    }
    assert((!newParent || newParent->scene == scene) && "SetParent: both nodes must be in the same scene");
    // Must be read before relinking, while the old parent chain still defines them. The read also
    // leaves this node clean, so MarkWorldDirty below does not return early.
    vec3 worldPosition = Position();
    quat worldRot = Rotation();
    vec3 worldScale = LossyScale();

    RemoveFromParentList();
    parent = newParent;
    (parent ? parent->children : scene->roots).push_back(this);

    if (keepWorld) {
        if (parent) {
            localPosition = parent->InverseTransformPoint(worldPosition);
            // World rotation is parent * local, so local is inverse(parent) * world.
            localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            vec3 parentScale = parent->LossyScale();
            // World scale 6 under parent scale 2 gives local 3. A parent axis of scale 0 cannot be
            // divided out, so the world value is stored unchanged.
            auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
            localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                          safeDiv(worldScale.z, parentScale.z)};
        } else {
            localPosition = worldPosition;
            localRotation = worldRot;
            localScale = worldScale;
        }
    }
    MarkWorldDirty();
    // Systems that index the tree (which body owns a collider) hear of the move first.
    for (std::size_t i = 0; i < scene->systems.size(); ++i) scene->systems[i]->ParentChanged(*this);
    scene->RefreshActivation(*this);
}

int Node::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

// The index counts positions after this node is taken out: in [A, B, C], moving A to 1 gives [B,
// A, C] and to 2 gives [B, C, A].
void Node::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : scene->roots;
    list.erase(list.begin() + SiblingIndex());
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

void Node::SetAsLastSibling() {
    // Larger than any real list, so the clamp turns it into the end position.
    SetSiblingIndex(int(1u << 30));
}

// Consumes one name per step: "Arm/Hand" looks for child "Arm", then for "Hand" under it. An empty
// path returns this node. Among siblings of one name only the first is followed, with no going
// back to try the others.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (n && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Node* next = nullptr;
        for (Node* child : n->children)
            if (child->name == part) {
                next = child;
                break;
            }
        n = next;
    }
    return const_cast<Node*>(n);
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent)
        if (n == &ancestor) return true;
    return false;
}

std::string Node::Path() const {
    if (!parent) return name;
    return parent->Path() + "/" + name;
}

void Node::MarkWorldDirty() {
    // A clean node has clean ancestors, so a dirty node's subtree is already dirty.
    if (worldDirty) return;
    worldDirty = true;
    // Reached only on the change from clean to dirty, so several moves with no world read between
    // them are reported once.
    if (moveWatchers)
        for (std::size_t i = 0; i < scene->systems.size(); ++i) scene->systems[i]->NodeMoved(*this);
    for (Node* child : children) child->MarkWorldDirty();
}

void Node::UpdateWorld() const {
    if (!worldDirty) return;
    mat4 local = TRS(localPosition, localRotation, localScale);
    if (parent) {
        // The recursion stops at the first clean ancestor. Afterwards every ancestor is clean too,
        // which MarkWorldDirty's early return relies on.
        parent->UpdateWorld();
        localToWorld = parent->localToWorld * local;
        worldRotation = glm::normalize(parent->worldRotation * localRotation);
    } else {
        localToWorld = local;
        worldRotation = localRotation;
    }
    worldDirty = false;
    // Counts rebuilds, not setter calls: three moves followed by one read add 1.
    ++worldVersion;
}

void Node::SetLocalPosition(vec3 value) {
    localPosition = value;
    MarkWorldDirty();
}
void Node::SetLocalRotation(quat value) {
    localRotation = glm::normalize(value);
    MarkWorldDirty();
}
void Node::SetLocalScale(vec3 value) {
    localScale = value;
    MarkWorldDirty();
}

vec3 Node::Position() const {
    UpdateWorld();
    return vec3(localToWorld[3]);
}

void Node::SetPosition(vec3 value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

quat Node::Rotation() const {
    UpdateWorld();
    return worldRotation;
}

void Node::SetRotation(quat value) {
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * value : value);
}

// The order does not matter, as each call changes only its own local value and both depend on the
// parent alone.
void Node::SetPositionAndRotation(vec3 position, quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

vec3 Node::LossyScale() const {
    UpdateWorld();
    // Undo the world rotation; what remains is scale (and skew, which we ignore).
    mat3 m = mat3(glm::mat4_cast(glm::inverse(worldRotation))) * mat3(localToWorld);
    // For a matrix R * S, removing R leaves S, so scale (2, 3, 4) under any rotation reads back
    // from the diagonal, signs included.
    return {m[0][0], m[1][1], m[2][2]};
}

const mat4& Node::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld;
}

unsigned Node::WorldVersion() const {
    // Pending changes are applied first, so a caller comparing versions sees a move that nobody
    // has read yet.
    UpdateWorld();
    return worldVersion;
}

mat4 Node::WorldToLocalMatrix() const {
    // Inverted anew on each call; keep the result when converting many points.
    return glm::inverse(LocalToWorldMatrix());
}

vec3 Node::TransformPoint(vec3 p) const {
    return platform::TransformPoint(LocalToWorldMatrix(), p);
}
vec3 Node::InverseTransformPoint(vec3 p) const {
    return platform::TransformPoint(WorldToLocalMatrix(), p);
}
vec3 Node::TransformDirection(vec3 d) const {
    return Rotation() * d;
}
vec3 Node::InverseTransformDirection(vec3 d) const {
    return glm::inverse(Rotation()) * d;
}
vec3 Node::TransformVector(vec3 v) const {
    return platform::TransformVector(LocalToWorldMatrix(), v);
}
vec3 Node::InverseTransformVector(vec3 v) const {
    return platform::TransformVector(WorldToLocalMatrix(), v);
}

void Node::LookAt(vec3 worldPoint, vec3 worldUp) {
    vec3 forward = worldPoint - Position();
    // With no direction to face, as when the point is the node's own position, the rotation stays
    // as it was.
    if (Normalize(forward) == vec3(0)) return;
    SetRotation(LookRotation(forward, worldUp));
}

Component& Node::AddComponent(std::unique_ptr<Component> component) {
    assert(component && "AddComponent needs a component");
    assert(!component->node && "a component belongs to one node");
    Component& ref = *component;
    // Looked up by runtime type, since the caller may hand over a derived component; an
    // unregistered type keeps the traits it has.
    if (!ref.traitsKnown)
        if (const ComponentType* type = ComponentRegistry::Of(ref)) type->ApplyFrameTraits(ref);
    // Node and ownership are set before the scene is told, so it receives an attached component.
    // The reference stays valid when the vector grows, because only the owning pointers move.
    ref.node = this;
    components.push_back(std::move(component));
    scene->OnComponentAdded(ref);
    return ref;
}

}  // namespace platform
