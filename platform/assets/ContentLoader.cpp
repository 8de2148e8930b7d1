/*
 * Turns JSON text into node trees of a scene in two passes. Builder first creates the nodes,
 * copies templates and adds components, queueing each component's JSON in `pending`; Finish then
 * reads the queued fields, when every node a reference may name exists, runs the registered checks
 * and sets the roots' active state last. The first failure is kept as a message and unwinds
 * through false or null returns to Abort, which destroys the roots made so far. The queue points
 * into the parsed document, so Load keeps that document alive until the Builder is done.
 */
#include "platform/assets/ContentLoader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentChecks.h"
#include "platform/assets/FieldReaders.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/JsonDocument.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"

namespace platform {

namespace {

using json = JsonDocument::Value;

// The keys a node entry and a node-valued "set" entry share. ApplyNodeValues has a branch for
// each: a key added here alone would be accepted and do nothing, a branch added there alone would
// never be reached because the key is refused first.
constexpr std::string_view kNodeKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

bool IsNodeValueKey(std::string_view key) {
    for (std::string_view k : kNodeKeys)
        if (k == key) return true;
    return false;
}

std::string Quoted(std::string_view text) {
    return JsonDocument::Quote(text);
}

/// A tree's node count and its levels (1 for a lone node).
struct TreeSize {
    int nodes = 0;
    int levels = 0;
};

TreeSize SizeOf(const Node& node) {
    TreeSize size{1, 1};
    for (const Node* child : node.Children()) {
        TreeSize sub = SizeOf(*child);
        size.nodes += sub.nodes;
        size.levels = std::max(size.levels, sub.levels + 1);
    }
    return size;
}

/// Finds the node at `path` ("A/B/C") below `from`, trying every sibling of a repeated name, and counts
/// the matches up to two: a path that names two nodes is ambiguous.
void MatchPath(const Node& from, std::string_view path, Node*& found, int& matches) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    for (Node* child : from.Children()) {
        // Two matches already prove the path ambiguous, so the search stops. `found` still holds
        // the first match then, which is why callers test `matches` before using it.
        if (matches > 1) return;
        if (child->Name() != part) continue;
        if (slash == std::string_view::npos) {
            if (++matches == 1) found = child;
        } else {
            MatchPath(*child, path.substr(slash + 1), found, matches);
        }
    }
}

/// Collects an object's fields by name.
struct FieldTable final : FieldVisitor {
    // `value` points into the visited object and `type` at the descriptor the visitor was handed,
    // so both must stay valid after the visit returns, until the last ReadValue through this
    // table.
    struct Entry {
        std::string_view name;
        void* value;
        const FieldType* type;
    };
    std::vector<Entry> entries;
    // Room for the fields of nearly every type at once: one table per component read.
    FieldTable() { entries.reserve(32); }
    void Field(std::string_view name, void* value, const FieldType& type) override {
        entries.push_back({name, value, &type});
    }
    const Entry* Find(std::string_view name) const {
        for (const Entry& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
};

bool ReadFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is tested while the value is still a double, since converting one that float
    // cannot hold is undefined: 1e39 is refused here. `out` is written only on success.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
    out = float(d);
    return true;
}

template <int N>
bool ReadFloats(const json& j, float* out) {
    // The length must match exactly. Values are stored as they are read, so a bad third number
    // leaves the first two in `out`. Callers pass the address of a vector's x and rely on its
    // parts lying side by side.
    if (!j.is_array() || j.size() != N) return false;
    for (int i = 0; i < N; ++i)
        if (!ReadFloat(j[i], out[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const json& j, Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!ReadFloat(j[i], c[i])) return false;
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    // Lengths 7 and 9 mean whole digit pairs, so s[i + 1] below stays inside the string. "#ff8000"
    // gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha left at 1.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[k] = float(hi * 16 + lo) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

/// Builds one file. Every made root is remembered at once so a failure can take the whole build back.
class Builder {
public:
    Builder(std::string_view file, Scene& scene) : file(file), scene(scene) {}

    Result<Node*> Tree(const json& doc) {
        if (Node* root = BuildNode(doc, nullptr, "", 0); root && Finish()) return root;
        return Abort();
    }

    Result<std::vector<Node*>> Roots(const json& doc) {
        // Set before anything is built because FindNode reads it: in a list of roots the first
        // part of a reference names the root. An empty list is valid and gives an empty result.
        multiRoot = true;
        if (!doc.is_array()) {
            Fail("", "a scene file holds a list of root nodes");
            return Error{Abort().ErrorMessage()};
        }
        for (const json& entry : doc)
            if (!BuildNode(entry, nullptr, "", 0)) return Error{Abort().ErrorMessage()};
        if (!Finish()) return Error{Abort().ErrorMessage()};
        return roots;
    }

private:
    // A field read put off until Finish. `data` points into the document and `component` into the
    // scene, so an entry must be dropped before its component is destroyed, as SwapForTemplate
    // does. `isOverride` marks a "set" entry, where "type" has no special meaning.
    struct Pending {
        Component* component;
        const ComponentType* type;
        const json* data;
        std::string path;
        bool isOverride;
    };

    std::string file;
    Scene& scene;
    std::vector<Node*> roots;
    std::unordered_map<Node*, bool> rootActive;  // the file's value; roots stay off until the end
    std::vector<Pending> pending;
    int nodeCount = 0;
    bool multiRoot = false;
    std::optional<std::string> failure;

    bool Fail(const std::string& path, const std::string& message) {
        // Node names are the file's own text: a path of long names is shown by its end.
        constexpr std::size_t kMaxShownPath = 240;
        std::string shown =
            path.size() > kMaxShownPath ? "..." + path.substr(path.size() - kMaxShownPath) : path;
        // Only the first message is kept, since it is nearest the cause; later calls while
        // unwinding change nothing. The false result lets callers write `return Fail(...)`.
        if (!failure)
            failure = file + ": " + (shown.empty() ? std::string("(file)") : shown) + ": " + message;
        return false;
    }

    Result<Node*> Abort() {
        // Roots never went active, so no hook of the partial tree has run or runs now.
        for (Node* root : roots) scene.DestroyImmediate(*root);
        roots.clear();
        return Error{failure ? *failure : file + ": load failed"};
    }

    bool Finish() {
        // Entries are read in queue order. BuildNode queues a node's own components, then its
        // children's, then its "set" values, so when two entries write the same field the override
        // is read later and wins.
        for (const Pending& p : pending)
            if (!ReadComponent(p)) return false;
        // Checks that look at other nodes run once every field of the file is in.
        for (const Pending& p : pending)
            if (Result<void> checked = ContentChecks::CheckComponent(*p.component); !checked)
                return Fail(p.path, std::string(p.type->Name()) + ": " + checked.ErrorMessage());
        // This has to come last: going active can run hooks, and by now the fields are read and
        // the checks have passed. A failure before this line leaves the roots off for Abort.
        for (Node* root : roots) root->SetActive(rootActive[root]);
        return true;
    }

    bool CountNewNodes(int n, const std::string& path) {
        // Callers count before they create or copy, so the limit stops a build before the nodes
        // exist. The store's own count already includes nodes made earlier, by other templates and
        // by this one, hence only `n` is added to it.
        nodeCount += n;
        if (nodeCount > ContentLoader::kMaxNodes)
            return Fail(path, "more than " + std::to_string(ContentLoader::kMaxNodes) + " nodes in one load");
        // Templates are kept for the run, each load of its own: the store as a whole has a budget too.
        if (&scene == &AssetDatabase::TemplateStore() &&
            scene.NodeCount() + n > ContentLoader::kMaxTemplateNodes)
            return Fail(path, "templates would hold more than " +
                                  std::to_string(ContentLoader::kMaxTemplateNodes) + " nodes in all");
        return true;
    }

    bool CheckDepth(int depth, const std::string& path) {
        // Depth 0 is a root, so a node at depth kMaxDepth still passes. BuildNode asks before it
        // goes further down, which also bounds its recursion on deeply nested input.
        if (depth <= ContentLoader::kMaxDepth) return true;
        return Fail(path, "nodes nest deeper than " + std::to_string(ContentLoader::kMaxDepth) + " levels");
    }

    void SetActive(Node& node, bool value) {
        // A root's value is only recorded here, for Finish to apply; setting it now would switch
        // the root on while fields are still unread. Nodes below a root can take theirs at once
        // because the root above them is off.
        if (rootActive.contains(&node))
            rootActive[&node] = value;
        else
            node.SetActive(value);
    }

    void AddRoot(Node& node, bool active) {
        node.SetActive(false);
        roots.push_back(&node);
        rootActive[&node] = active;
    }

    static std::string Join(const std::string& parentPath, std::string_view name) {
        return parentPath.empty() ? std::string(name) : parentPath + "/" + std::string(name);
    }

    // The order matters: the entry's keys are checked before anything is made, then the node is
    // created or copied, then come its values, components, children and "set". A null return
    // leaves a partly built node under its root for Abort to remove; nothing is cleaned up on the
    // spot.
    Node* BuildNode(const json& j, Node* parent, const std::string& parentPath, int depth) {
        if (!j.is_object()) {
            Fail(parentPath, "a node must be an object");
            return nullptr;
        }
        if (!CheckDepth(depth, parentPath)) return nullptr;
        auto nameIt = j.find("name");
        if (nameIt != j.end() && !nameIt->is_string()) {
            Fail(Join(parentPath, "?"), "name: expected a string");
            return nullptr;
        }
        auto templateIt = j.find("template");
        bool instance = templateIt != j.end();
        // An unknown key fails the load, so a misspelt "postion" is reported rather than ignored.
        // "set" passes only beside a "template", which lets the code below read templateIt
        // whenever it finds one.
        for (const auto& [key, value] : j.items())
            if (!IsNodeValueKey(key) && key != "components" && key != "children" &&
                !(instance && (key == "template" || key == "set"))) {
                std::string here = Join(parentPath, nameIt != j.end() ? nameIt->get<std::string>() : "?");
                Fail(here, key == "set" ? "\"set\" needs a \"template\"" : "unknown key " + Quoted(key));
                return nullptr;
            }

        Node* node = nullptr;
        if (instance) {
            std::string shownName = nameIt != j.end() ? nameIt->get<std::string>() : "?";
            if (!templateIt->is_string()) {
                Fail(Join(parentPath, shownName), "template: expected a template name");
                return nullptr;
            }
            const std::string& templateName = templateIt->get_ref<const std::string&>();
            if (nameIt == j.end()) shownName = templateName;
            Result<Node*> source = AssetDatabase::LoadTemplate(templateName);
            if (!source) {
                Fail(Join(parentPath, shownName),
                     "template " + Quoted(templateName) + ": " + source.ErrorMessage());
                return nullptr;
            }
            // The copy's levels count from where it is placed in this file.
            TreeSize size = SizeOf(*source.Value());
            // A template of 3 levels placed at depth 2 has its deepest nodes at 2 + 3 - 1 = 4.
            // Both checks run before CopyTree, so a copy that breaks a limit is never made.
            if (!CheckDepth(depth + size.levels - 1, Join(parentPath, shownName)) ||
                !CountNewNodes(size.nodes, Join(parentPath, shownName)))
                return nullptr;
            ReferenceMap map;
            node = &CopyTree(*source.Value(), scene, parent, map);
            // The template's own flag is the starting value; an "active" key in this entry,
            // applied further down, replaces it.
            if (parent)
                node->SetActive(source.Value()->ActiveSelf());
            else
                AddRoot(*node, source.Value()->ActiveSelf());
        } else {
            if (!CountNewNodes(1, parentPath)) return nullptr;
            node = &scene.CreateNode(nameIt != j.end() ? nameIt->get<std::string>() : "Node", parent);
            if (!parent) AddRoot(*node, true);
        }

        if (!ApplyNodeValues(j, *node, Join(parentPath, node->Name()))) return nullptr;
        std::string path = Join(parentPath, node->Name());
        if (auto it = j.find("components"); it != j.end() && !AddComponents(*it, *node, path)) return nullptr;
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Fail(path, "children: expected a list of nodes");
                return nullptr;
            }
            for (const json& child : *it)
                if (!BuildNode(child, node, path, depth + 1)) return nullptr;
        }
        // Coming after "children", a "set" path can reach nodes this entry added as well as those
        // copied from the template.
        if (auto it = j.find("set");
            it != j.end() && !ApplyOverrides(*it, *node, path, templateIt->get<std::string>()))
            return nullptr;
        return node;
    }

    bool ApplyNodeValues(const json& j, Node& node, const std::string& path) {
        // Keys other than node values fall through without an error, as BuildNode and
        // ApplyOverrides have already refused those that do not belong. For a root, "active" goes
        // through the Builder's own SetActive and is only recorded.
        for (const auto& [key, value] : j.items()) {
            if (key == "name") {
                if (!value.is_string()) return Fail(path, "name: expected a string");
                node.SetName(value.get<std::string>());
            } else if (key == "tag") {
                if (!value.is_string()) return Fail(path, "tag: expected a string");
                const std::string& tag = value.get_ref<const std::string&>();
                const ProjectSettings* project = AssetDatabase::Project();
                if (project && !project->HasTag(tag)) return Fail(path, "tag: unknown tag " + Quoted(tag));
                node.SetTag(tag);
            } else if (key == "layer") {
                // -1 stands for a value of the wrong kind, a number outside 0..kLayerCount - 1 and
                // an unknown name alike, so one test below reports them all.
                int layer = -1;
                if (value.is_string())
                    layer = Layers::NameToLayer(value.get_ref<const std::string&>());
                else if (value.is_number_integer() && value.get<long long>() >= 0 &&
                         value.get<long long>() < kLayerCount)
                    layer = int(value.get<long long>());
                if (layer < 0)
                    return Fail(path, "layer: unknown layer " +
                                          (value.is_string() ? Quoted(value.get_ref<const std::string&>())
                                                             : JsonDocument::Excerpt(value)));
                node.SetLayer(layer);
            } else if (key == "active") {
                if (!value.is_boolean()) return Fail(path, "active: expected true or false");
                SetActive(node, value.get<bool>());
            } else if (key == "position" || key == "rotation") {
                vec3 v;
                if (!ReadFloats<3>(value, &v.x)) return Fail(path, key + ": expected [x, y, z]");
                if (key == "position")
                    node.SetLocalPosition(v);
                else
                    node.SetLocalRotation(Euler(v));
            } else if (key == "scale") {
                vec3 v;
                float uniform = 0;
                if (ReadFloat(value, uniform))
                    v = vec3(uniform);
                else if (!ReadFloats<3>(value, &v.x))
                    return Fail(path, "scale: expected [x, y, z] or a number");
                node.SetLocalScale(v);
            }
        }
        return true;
    }

    bool AddComponents(const json& list, Node& node, const std::string& path) {
        if (!list.is_array()) return Fail(path, "components: expected a list of components");
        // Only makes the components. Their fields wait in `pending`, because a reference may name
        // a node that stands later in the file. The stored `&entry` stays good as the document is
        // not changed during the build.
        for (const json& entry : list) {
            auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
            if (!entry.is_object() || typeIt == entry.end() || !typeIt->is_string())
                return Fail(path, "components: each component needs a \"type\"");
            const std::string& typeName = typeIt->get_ref<const std::string&>();
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type) return Fail(path, "unknown component type " + Quoted(typeName));
            if (!type->CanCreate()) return Fail(path, typeName + " cannot be made (it is abstract)");
            Component& component = node.AddComponent(type->Create());
            pending.push_back({&component, type, &entry, path, false});
        }
        return true;
    }

    bool ApplyOverrides(const json& set, Node& instance, const std::string& instancePath,
                        const std::string& templateName) {
        if (!set.is_object())
            return Fail(instancePath, "set: expected {\"Path\": {...}, \"Path:Type\": {...}}");
        for (const auto& [key, value] : set.items()) {
            // "A/B:T" splits at the last colon into node path "A/B" and type "T". "A/B" has no
            // type and addresses the node itself; ":T" has an empty path and addresses component T
            // on the instance's own node.
            std::size_t colon = key.rfind(':');
            std::string nodePath = key.substr(0, colon);
            std::string typeName = colon == std::string::npos ? "" : key.substr(colon + 1);
            Node* target = nodePath.empty() ? &instance : nullptr;
            int matches = nodePath.empty() ? 1 : 0;
            if (!nodePath.empty()) MatchPath(instance, nodePath, target, matches);
            if (matches > 1)
                return Fail(instancePath, "set: " + Quoted(nodePath) +
                                              " names more than one node in template " +
                                              Quoted(templateName));
            std::string where = nodePath.empty() ? instancePath : Join(instancePath, nodePath);
            if (!target)
                return Fail(instancePath,
                            "set: no node " + Quoted(nodePath) + " in template " + Quoted(templateName));
            if (!value.is_object()) return Fail(where, "set " + Quoted(key) + ": expected an object");
            if (typeName.empty() && value.contains("template")) {
                if (target == &instance)
                    return Fail(where,
                                "set: \"template\" swaps a node inside the instance, not the instance");
                // Each key is matched afresh against the tree as it stands, so entries handled
                // after a swap find the replacement.
                if (!SwapForTemplate(value, *target, where)) return false;
                continue;
            }
            if (typeName.empty()) {
                for (const auto& [k, v] : value.items())
                    if (!IsNodeValueKey(k)) return Fail(where, "set: " + Quoted(k) + " is not a node value");
                if (!ApplyNodeValues(value, *target, where)) return false;
                continue;
            }
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type) return Fail(where, "set: unknown component type " + Quoted(typeName));
            Component* component = nullptr;
            for (int i = 0; i < target->ComponentCount() && !component; ++i)
                if (type->IsInstance(target->ComponentAt(i))) component = &target->ComponentAt(i);
            if (!component) return Fail(where, "set: no " + typeName + " on this node");
            // Queued with the component's own registered type rather than the one named in the
            // key, so ReadComponent sees the fields of the actual type. Fields the entry leaves
            // out keep the values they already have.
            pending.push_back({component, ComponentRegistry::Of(*component), &value, where, true});
        }
        return true;
    }

    // Puts a copy of the template named in `value` where `old` is (same parent, same place among its
    // siblings, its name unless `value` gives one) and removes `old`, so an instance can swap one part
    // of its template (a character's model) for another template.
    bool SwapForTemplate(const json& value, Node& old, const std::string& where) {
        Node* parent = old.Parent();
        int index = old.SiblingIndex();
        std::string parentPath = where.substr(0, where.rfind('/'));
        int depth = 0;  // the level `old` sits at, so the copy's levels count from there
        for (const Node* n = parent; n; n = n->Parent()) ++depth;
        Node* made = BuildNode(value, parent, parentPath, depth);
        if (!made) return false;
        // Keeping the old name lets paths that named the old node, in "@" references or later
        // "set" keys, lead to the replacement.
        if (!value.contains("name")) made->SetName(old.Name());
        made->SetSiblingIndex(index);
        // This and the repointing must come before DestroyImmediate: the queue holds bare
        // component pointers that would dangle, and RepointReferences still walks `old` to pair it
        // with the copy.
        std::erase_if(pending, [&](const Pending& p) { return p.component->GetNode().IsChildOf(old); });
        if (!RepointReferences(old, *made, where)) return false;
        scene.DestroyImmediate(old);
        return true;
    }

    // Components copied with the instance may refer into the node being swapped out: each such reference
    // moves to the replacement's node (or component) at the same place, and a reference with nowhere to
    // go fails the load, rather than point at a destroyed node.
    bool RepointReferences(Node& old, Node& made, const std::string& where) {
        ReferenceMap map;
        PairSwapped(old, &made, map);
        Node* top = &old;
        while (top->Parent()) top = top->Parent();
        // The walk covers the whole tree the instance stands in and skips the two parts being
        // exchanged. This file's own component fields are still unread, so their "@" paths need no
        // repointing: Finish resolves them once only the replacement is left.
        std::vector<Node*> walk{top};
        while (!walk.empty()) {
            Node* node = walk.back();
            walk.pop_back();
            if (node == &old || node == &made) continue;
            for (int i = 0; i < node->ComponentCount(); ++i) {
                Component& component = node->ComponentAt(i);
                // Zeroed for each component so that a count above 0 belongs to the one just
                // remapped and the message can name it.
                map.lost = 0;
                ComponentRegistry::RemapReferences(component, map);
                if (map.lost > 0) {
                    const ComponentType* type = ComponentRegistry::Of(component);
                    return Fail(where, "set: \"template\" removes a node that " + Quoted(node->Path()) +
                                           "'s " + std::string(type ? type->Name() : "component") +
                                           " refers to, and the replacement has none in its place");
                }
            }
            for (Node* child : node->Children()) walk.push_back(child);
        }
        return true;
    }

    // Maps `from`'s nodes and components to those at the same place under `to` (the same names, the
    // k-th of a name or type among its siblings); those without one are marked gone.
    static void PairSwapped(Node& from, Node* to, ReferenceMap& map) {
        // With `to` null the whole of `from` is marked gone, because the recursion below hands
        // null on to each child.
        if (to)
            map.nodes[&from] = to;
        else
            map.gone.insert(&from);
        for (int i = 0; i < from.ComponentCount(); ++i) {
            Component& c = from.ComponentAt(i);
            const ComponentType* type = ComponentRegistry::Of(c);
            // `rank` counts the earlier components of the same type. For types T, U, T the last
            // one has rank 1: in `to` the first T finds rank 1 and lowers it to 0, the second T
            // matches. The type test comes first in the condition, so other types do not use up
            // the rank.
            int rank = 0;
            for (int j = 0; j < i; ++j) rank += ComponentRegistry::Of(from.ComponentAt(j)) == type;
            Component* match = nullptr;
            for (int j = 0; to && j < to->ComponentCount() && !match; ++j)
                if (ComponentRegistry::Of(to->ComponentAt(j)) == type && rank-- == 0)
                    match = &to->ComponentAt(j);
            if (match)
                map.components[&c] = match;
            else
                map.gone.insert(&c);
        }
        static const std::vector<Node*> kNone;
        const auto& children = from.Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            // The same counting by name: the second of two children called "A" pairs with the
            // second "A" under `to`, or with nothing if there is only one.
            int rank = 0;
            for (std::size_t j = 0; j < i; ++j) rank += children[j]->Name() == children[i]->Name();
            Node* match = nullptr;
            for (Node* candidate : to ? to->Children() : kNone)
                if (candidate->Name() == children[i]->Name() && rank-- == 0) {
                    match = candidate;
                    break;
                }
            PairSwapped(*children[i], match, map);
        }
    }

    bool ReadComponent(const Pending& p) {
        FieldTable fields;
        p.type->VisitFields(*p.component, fields);
        std::string typeName(p.type->Name());
        for (const auto& [key, value] : p.data->items()) {
            // In a component entry "type" already did its work in AddComponents. A "set" entry
            // takes its type from the key after the colon, so "type" there is looked up like any
            // other field name.
            if (key == "type" && !p.isOverride) continue;
            // Handled apart from the visited fields and only for behaviours, which makes the cast
            // valid; on other components "enabled" must be a field of the type or it is reported
            // as unknown.
            if (key == "enabled" && p.type->IsBehaviour()) {
                if (!value.is_boolean()) return Fail(p.path, typeName + ".enabled: expected true or false");
                static_cast<Behaviour*>(p.component)->SetEnabled(value.get<bool>());
                continue;
            }
            const FieldTable::Entry* field = fields.Find(key);
            if (!field) return Fail(p.path, typeName + ": unknown field " + Quoted(key));
            std::string error;
            // ReadValue lengthens `at` as it goes down, so an error deep in a list reads like
            // "T.items[2].count" rather than naming just the top field.
            std::string at = key;
            if (!ReadValue(value, field->value, *field->type, at, error))
                return Fail(p.path, typeName + "." + at + ": " + error);
        }
        return true;
    }

    /// The node at `path` from the file's root (a scene file: the first part names a root); null with
    /// `matches` 0 when there is none, or 2 when the path names more than one node.
    Node* FindNode(std::string_view path, int& matches) const {
        Node* found = nullptr;
        matches = 0;
        if (roots.empty()) return nullptr;
        // In a tree file the path starts below the root: "@" alone is the root and "@A/B" is B
        // under its child A. With several roots "@A/B" is B under the root A, and roots sharing a
        // name add to one count.
        if (!multiRoot) {
            if (path.empty()) return (matches = 1, roots.front());
            MatchPath(*roots.front(), path, found, matches);
            return matches == 1 ? found : nullptr;
        }
        std::size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (Node* root : roots) {
            if (root->Name() != first || matches > 1) continue;
            if (slash != std::string_view::npos)
                MatchPath(*root, path.substr(slash + 1), found, matches);
            else if (++matches == 1)
                found = root;
        }
        return matches == 1 ? found : nullptr;
    }

    /// "@path" -> a node of this file; "@path:Type" -> that node and a type name. Without the "@" the
    /// path names a template ("stages/Stage03", "stages/Stage03:Stage"): its cached root.
    bool ParseReference(const json& j, Node*& node, std::string& typeName, std::string& error) const {
        if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
            error = "expected a reference \"@path\", \"@path:Type\" or a template name";
            return false;
        }
        std::string_view text = j.get_ref<const std::string&>();
        bool inFile = text.front() == '@';
        if (inFile) text.remove_prefix(1);
        // "@A/B:T" gives path "A/B" and type "T"; in a tree file "@:T" gives an empty path, which
        // FindNode takes as the root.
        std::size_t colon = text.rfind(':');
        std::string_view path = text.substr(0, colon);
        typeName = colon == std::string_view::npos ? "" : std::string(text.substr(colon + 1));
        if (!inFile) {
            Result<Node*> root = AssetDatabase::LoadTemplate(path);
            if (!root) {
                error = "template " + Quoted(path) + ": " + root.ErrorMessage();
                return false;
            }
            node = root.Value();
            return true;
        }
        int matches = 0;
        node = FindNode(path, matches);
        if (matches > 1) {
            error = "reference " + Quoted(j.get_ref<const std::string&>()) +
                    " names more than one node (give them different names)";
            return false;
        }
        if (!node) {
            error = "unknown reference " + Quoted(j.get_ref<const std::string&>());
            return false;
        }
        return true;
    }

    Component* ResolveComponent(const json& j, bool (*accepts)(const Component*), std::string& error) const {
        Node* node = nullptr;
        std::string typeName;
        if (!ParseReference(j, node, typeName, error)) return nullptr;
        const ComponentType* type = nullptr;
        if (!typeName.empty() && !(type = ComponentRegistry::Find(typeName))) {
            error = "unknown component type " + Quoted(typeName) + " in " +
                    Quoted(j.get_ref<const std::string&>());
            return nullptr;
        }
        // The first component in node order that passes both tests is taken: the type named after
        // the colon and what the field accepts. Without a type name the field alone decides, and
        // with neither, as Bind may ask, the first component on the node is returned.
        for (int i = 0; i < node->ComponentCount(); ++i) {
            Component& c = node->ComponentAt(i);
            if ((!type || type->IsInstance(c)) && (!accepts || accepts(&c))) return &c;
        }
        error =
            "unknown reference " + Quoted(j.get_ref<const std::string&>()) + " (no fitting component there)";
        return nullptr;
    }

    bool Bind(const json& j, void* action, const FieldType& type, std::string& error) const {
        if (!j.is_object() || j.size() != 2 || !j.contains("target") || !j.contains("method") ||
            !j.find("method")->is_string()) {
            error = "expected {\"target\": \"@path:Type\", \"method\": \"Name\"}";
            return false;
        }
        const json& targetText = *j.find("target");
        // rfind with position 0 only tests whether the text starts with "@". Template references
        // are refused here, so an event cannot be bound to a component in the template store.
        if (!targetText.is_string() || targetText.get_ref<const std::string&>().rfind('@', 0) != 0) {
            error = "an event target is a component of this file, \"@path:Type\"";
            return false;
        }
        Component* target = ResolveComponent(targetText, nullptr, error);
        if (!target) return false;
        const std::string& methodName = j.find("method")->get_ref<const std::string&>();
        const ComponentType* targetType = ComponentRegistry::Of(*target);
        const MethodInfo* method = targetType ? targetType->FindMethod(methodName, *target) : nullptr;
        if (!method) {
            error = std::string(targetType ? targetType->Name() : "the target") + " has no bindable method " +
                    Quoted(methodName);
            return false;
        }
        if (!type.bind(action, *target, *method)) {
            error = "method " + Quoted(methodName) + " does not take this event's arguments";
            return false;
        }
        return true;
    }

    bool ReadValue(const json& j, void* field, const FieldType& type, std::string& at,
                   std::string& error) const {
        // Each case writes through `field` as the C++ type its kind stands for, so a descriptor
        // whose kind does not match the member would corrupt memory. Lists and records recurse:
        // they extend `at` on the way down and restore it only on success, so after a failure it
        // still names the exact element.
        switch (type.kind) {
            case FieldKind::Bool:
                if (!j.is_boolean()) return (error = "expected true or false", false);
                *static_cast<bool*>(field) = j.get<bool>();
                return true;
            case FieldKind::Int: {
                // The unsigned test comes first because a huge value would wrap when read as long
                // long: 18446744073709551615 would turn into -1 and pass. 2147483647 is accepted,
                // 2147483648 is not, and 3.0 is refused because it is not stored as an integer.
                bool fits = j.is_number_integer() &&
                            !(j.is_number_unsigned() && j.get<unsigned long long>() > INT_MAX) &&
                            j.get<long long>() >= INT_MIN && j.get<long long>() <= INT_MAX;
                if (!fits) return (error = "expected a whole number", false);
                *static_cast<int*>(field) = int(j.get<long long>());
                return true;
            }
            case FieldKind::UInt: {
                if (j.is_array()) {  // a layer mask by names
                    // Layers 0 and 3 give 1 | 8 = 9, a repeated name changes nothing and an empty
                    // list gives 0. The shift needs layer numbers below 32.
                    std::uint32_t mask = 0;
                    for (const json& name : j) {
                        int layer =
                            name.is_string() ? Layers::NameToLayer(name.get_ref<const std::string&>()) : -1;
                        if (layer < 0) return (error = "unknown layer " + JsonDocument::Excerpt(name), false);
                        mask |= std::uint32_t(1) << layer;
                    }
                    *static_cast<std::uint32_t*>(field) = mask;
                    return true;
                }
                if (!j.is_number_unsigned() || j.get<unsigned long long>() > UINT32_MAX)
                    return (error = "expected a whole number from 0 or a list of layer names", false);
                *static_cast<std::uint32_t*>(field) = std::uint32_t(j.get<unsigned long long>());
                return true;
            }
            case FieldKind::Float:
                if (!ReadFloat(j, *static_cast<float*>(field))) return (error = "expected a number", false);
                return true;
            case FieldKind::String:
                if (!j.is_string()) return (error = "expected a string", false);
                *static_cast<std::string*>(field) = j.get<std::string>();
                return true;
            case FieldKind::Enum: {
                // The position of the name in enumNames is what setEnum receives, so the order of
                // that list matters. Names must match exactly; a value that is not a string skips
                // the loop and gets the same message.
                for (std::size_t i = 0; j.is_string() && i < type.enumNames.size(); ++i)
                    if (type.enumNames[i] == j.get_ref<const std::string&>()) {
                        type.setEnum(field, int(i));
                        return true;
                    }
                error = "expected one of";
                for (std::string_view name : type.enumNames) error += " " + std::string(name);
                return false;
            }
            case FieldKind::Vec2:
                return ReadFloats<2>(j, &static_cast<vec2*>(field)->x) || (error = "expected [x, y]", false);
            case FieldKind::Vec3:
                return ReadFloats<3>(j, &static_cast<vec3*>(field)->x) ||
                       (error = "expected [x, y, z]", false);
            case FieldKind::Vec4:
                return ReadFloats<4>(j, &static_cast<vec4*>(field)->x) ||
                       (error = "expected [x, y, z, w]", false);
            case FieldKind::Quat: {
                vec3 degrees;
                if (!ReadFloats<3>(j, &degrees.x)) return (error = "expected Euler degrees [x, y, z]", false);
                *static_cast<quat*>(field) = Euler(degrees);
                return true;
            }
            case FieldKind::Color:
            case FieldKind::Color32: {
                Color c;
                if (!ReadColor(j, c)) return (error = "expected [r, g, b, a] or \"#rrggbb\"", false);
                if (type.kind == FieldKind::Color)
                    *static_cast<Color*>(field) = c;
                else
                    *static_cast<Color32*>(field) = Color32(c);
                return true;
            }
            case FieldKind::NodeRef: {
                if (j.is_null()) return (*static_cast<Node**>(field) = nullptr, true);
                Node* node = nullptr;
                std::string typeName;
                if (!ParseReference(j, node, typeName, error)) return false;
                if (!typeName.empty())
                    return (error = "a node reference names no component: " + JsonDocument::Excerpt(j),
                            false);
                *static_cast<Node**>(field) = node;
                return true;
            }
            case FieldKind::ComponentRef: {
                if (j.is_null()) return (type.setComponent(field, nullptr), true);
                Component* c = ResolveComponent(j, type.accepts, error);
                if (!c) return false;
                type.setComponent(field, c);
                return true;
            }
            case FieldKind::Array: {
                if (!j.is_array()) return (error = "expected a list", false);
                // Emptying first makes each element start fresh. Resizing straight to the new
                // length would let elements keep values copied from a template wherever the list's
                // records leave a key out, so a "set" list replaces the old one entirely.
                type.resize(field, 0);
                type.resize(field, j.size());
                std::string base = at;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    at = base + "[" + std::to_string(i) + "]";
                    if (!ReadValue(j[i], type.at(field, i), *type.element, at, error)) return false;
                }
                at = base;
                return true;
            }
            case FieldKind::Record: {
                if (!j.is_object()) return (error = "expected an object", false);
                FieldTable fields;
                type.visit(field, fields);
                std::string base = at;
                // Unlike a list, a record is not reset: keys left out keep their current values.
                // An unknown key is reported under the record's own path, before `at` is extended.
                for (const auto& [key, value] : j.items()) {
                    const FieldTable::Entry* entry = fields.Find(key);
                    if (!entry) return (error = "unknown field " + Quoted(key), false);
                    at = base + "." + key;
                    if (!ReadValue(value, entry->value, *entry->type, at, error)) return false;
                }
                at = base;
                return true;
            }
            case FieldKind::Event: {
                // Each read replaces the bindings, so a "set" entry does not add to those copied
                // from the template, and null leaves the event empty. A single object is short for
                // a list of one.
                type.reset(field);
                if (j.is_null()) return true;
                if (j.is_object()) return Bind(j, field, type, error);
                if (!j.is_array()) return (error = "expected a binding or a list of bindings", false);
                std::string base = at;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    at = base + "[" + std::to_string(i) + "]";
                    if (!Bind(j[i], field, type, error)) return false;
                }
                at = base;
                return true;
            }
            case FieldKind::Custom: {
                const FieldReaders::Reader* reader = FieldReaders::Find(type.name);
                if (!reader) return (error = "no reader for " + std::string(type.name) + " fields", false);
                Result<void> read = (*reader)(j, field);
                if (!read) return (error = read.ErrorMessage(), false);
                return true;
            }
        }
        // Every case above returns, so only a kind without a case gets here.
        error = "unsupported field";
        return false;
    }
};

enum class FileKind { Tree, Roots, Either };

Result<std::vector<Node*>> Load(std::string_view file, std::string_view text, Scene& scene, FileKind kind) {
    // The result is not needed: the call makes sure layer names are in force before a "layer" or a
    // layer mask is looked up, and a folder without project.json can still be loaded from.
    AssetDatabase::Project();  // layer names and tags first
    if (text.size() > AssetDatabase::kMaxFileBytes) return Error{std::string(file) + ": (file): too large"};
    Result<json> doc = JsonDocument::Parse(file, text);
    if (!doc) return Error{doc.ErrorMessage()};
    // Either takes the list form only for an array; anything else goes to Tree, which reports a
    // non-object itself. `doc` is a local that outlives both calls, as the Builder's pointers into
    // it require.
    if (kind == FileKind::Roots || (kind == FileKind::Either && doc->is_array()))
        return Builder(file, scene).Roots(*doc);
    Result<Node*> tree = Builder(file, scene).Tree(*doc);
    if (!tree) return Error{tree.ErrorMessage()};
    return std::vector<Node*>{tree.Value()};
}

}  // namespace

Result<Node*> ContentLoader::LoadTree(std::string_view file, std::string_view text, Scene& scene) {
    Result<std::vector<Node*>> roots = Load(file, text, scene, FileKind::Tree);
    if (!roots) return Error{roots.ErrorMessage()};
    // Tree mode returns exactly one node on success, so front() has an element; LoadRoots and
    // LoadFile can return an empty list.
    return roots.Value().front();
}

Result<std::vector<Node*>> ContentLoader::LoadRoots(std::string_view file, std::string_view text,
                                                    Scene& scene) {
    return Load(file, text, scene, FileKind::Roots);
}

Result<std::vector<Node*>> ContentLoader::LoadFile(std::string_view file, std::string_view text,
                                                   Scene& scene) {
    return Load(file, text, scene, FileKind::Either);
}

Result<std::vector<Node*>> ContentLoader::LoadScene(Scene& scene, std::string_view name) {
    // PathOf is called for its checks on the name; the file itself is read by its path relative to
    // the content folder, which is also the name shown in errors.
    Result<std::filesystem::path> path = AssetDatabase::PathOf(name, ".json");
    if (!path) return Error{path.ErrorMessage()};
    std::string file = std::string(name) + ".json";
    Result<std::string> text = AssetDatabase::ReadFile(file);
    if (!text) return Error{text.ErrorMessage()};
    return LoadRoots(file, text.Value(), scene);
}

}  // namespace platform
