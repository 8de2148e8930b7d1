// Builds node trees from content files (JSON, comments allowed). A template file holds one node tree;
// a scene file holds a list of root nodes. A node has "name", "tag", "layer", "active", "position",
// "rotation" (Euler degrees), "scale", "components" ({"type": Name, field: value, ...}) and "children";
// or "template": name with overrides of those and a "set" map ("Path/To/Node" for node values,
// "Path/To/Node:Type" for a component's fields, "" for the instance root). References are "@path" (a
// node) and "@path:Type" (a component), from the file's root; a reference without "@" names a
// template ("stages/Stage03", "stages/Stage03:Stage") and points at its cached root (loading it first;
// a TemplateRef field keeps the name and loads the template only when asked). A load either builds
// everything or nothing: on any error the partial tree is removed and the error reads "file: node path:
// message". In "set", a node value {"template": name, ...} swaps that node for a copy of another
// template, in the same place among its siblings (a character's model, say).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

class ContentLoader {
public:
    /// Builds the tree in `text` as a new root of `scene`. It stays inactive while it is built; then it
    /// takes its "active" value, which runs its creation hooks in a live scene. `file` names the file in
    /// messages.
    static Result<Node*> LoadTree(std::string_view file, std::string_view text, Scene& scene);
    /// Builds the roots of a scene file in `scene`, in file order; each is activated in that order.
    static Result<std::vector<Node*>> LoadRoots(std::string_view file, std::string_view text, Scene& scene);
    /// A file of either kind: a list is a scene file, an object a tree. Returns the roots made.
    static Result<std::vector<Node*>> LoadFile(std::string_view file, std::string_view text, Scene& scene);
    /// Loads content/`name`.json (e.g. "scenes/Main") into `scene` as a scene file.
    static Result<std::vector<Node*>> LoadScene(Scene& scene, std::string_view name);
    /// Deepest node nesting a file may use (a template copy's levels count from where it is placed),
    /// and most nodes one load may make (template copies included).
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 100000;
    /// Most nodes all loaded templates may hold together (each template is one load of its own).
    static constexpr int kMaxTemplateNodes = 2 * kMaxNodes;
    /// Most templates being loaded inside one another at once (a template that instances or names
    /// another loads it first).
    static constexpr int kMaxTemplateNesting = 32;
};

}  // namespace platform
