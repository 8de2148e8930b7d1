// A stage template's file as the editor changes it: edits are made in stage terms (a node's value, a
// component's field, a child added or removed) and land in the text in place, so the rest of the file
// (its layout, key order and comments) is kept. A node is named by its path of names below the stage's
// root ("CheckPoints/FrontFoot", "Player/Handles"); a node that a template instance brings is written
// in that instance's "set" block.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/editor/JsonSource.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace game {

class StageFile {
public:
    /// Most bytes a stage file may hold, as content files.
    static constexpr std::size_t kMaxBytes = 16u << 20;

    /// Reads `text`; `name` names the file in messages.
    static platform::Result<StageFile> FromText(std::string name, std::string text);
    /// Reads the file at `path`.
    static platform::Result<StageFile> Read(const std::filesystem::path& path);

    const std::string& Text() const { return source.Text(); }
    const JsonSource& Source() const { return source; }
    const std::string& Name() const { return name; }
    /// Puts the whole text back (undo); refused, and nothing changed, when it is not JSON.
    platform::Result<void> SetText(std::string text);

    /// Sets the node's own value (`key` "position", "scale", "active").
    platform::Result<void> SetNodeValue(const std::vector<std::string>& node, std::string_view key,
                                        std::string_view json);
    /// Sets a field of the component of `type` on the node.
    platform::Result<void> SetField(const std::vector<std::string>& node, std::string_view type,
                                    std::string_view field, std::string_view json);
    /// The text of that field as the file writes it; empty when the file does not set it.
    std::string_view FieldText(const std::vector<std::string>& node, std::string_view type,
                               std::string_view field) const;
    /// Element `index` of an array field: replaced, appended (index = its size) or removed.
    platform::Result<void> SetElement(const std::vector<std::string>& node, std::string_view type,
                                      std::string_view field, std::size_t index, std::string_view json);
    platform::Result<void> RemoveElement(const std::vector<std::string>& node, std::string_view type,
                                         std::string_view field, std::size_t index);
    /// Adds a child node written in the file to `parent`, after its other children.
    platform::Result<void> AddChild(const std::vector<std::string>& parent, std::string_view json);
    /// Removes the child entry that the file writes for `node`.
    platform::Result<void> RemoveNode(const std::vector<std::string>& node);
    /// True when the file writes an entry of its own for `node` (not one inside a template).
    bool WritesNode(const std::vector<std::string>& node) const;
    /// The text of that entry; empty when the file writes none.
    std::string_view EntryText(const std::vector<std::string>& node) const;

    /// Writes `v` as a JSON array with 4 decimals ("[0.3, 1.2, 0]").
    static std::string Vector(platform::vec3 v);

    /// Checks the text the way the game and `limber-content check` load a stage (every template it
    /// names included), then writes it to `path` under a temporary name and renames it over the file,
    /// so a refused or failed save leaves the file as it was. The error is the check's message.
    platform::Result<void> Save(const std::filesystem::path& path) const;
    /// The check alone: the text loads as a stage template.
    platform::Result<void> Check() const;

private:
    // Where the file writes a node: its entry, and the rest of the path inside that entry's template.
    struct Place {
        JsonSource::Path entry;
        std::vector<std::string> inside;
    };
    platform::Result<Place> Locate(const std::vector<std::string>& node) const;
    // The object that holds the component's fields, made in the file ("set" block or component entry)
    // when `make` is on.
    platform::Result<JsonSource::Path> FieldsOf(const std::vector<std::string>& node, std::string_view type,
                                                bool make);
    platform::Result<JsonSource::Path> FindFields(const std::vector<std::string>& node,
                                                  std::string_view type) const;
    platform::Result<JsonSource::Path> SetBlock(const Place& place, const std::string& key, bool make);

    std::string name;
    JsonSource source;
};

}  // namespace game
