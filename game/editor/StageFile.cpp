/*
 * Turns edits of nodes, components and array elements into changes at paths in one JsonSource.
 * Locate maps a path of node names to a Place, and the node edits and lookups build on it: they
 * use the entry itself when the file writes the node, or a key in that entry's "set" object when a
 * template brings it. FindFields only looks, while FieldsOf can make the missing object. Edits
 * change the text in memory; Save runs Check on it and then writes the file.
 */
#include "game/editor/StageFile.h"

#include "game/editor/AtomicFile.h"
#include "game/flow/Stage.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/CheckedFile.h"
#include "platform/scene/Scene.h"

namespace game {

namespace fs = std::filesystem;
using platform::MakeError;
using platform::Result;
using Path = JsonSource::Path;

namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : "/") + n;
    return out;
}

// Takes the path by value and returns the longer copy, so calls can be nested and the caller's own
// path stays as it was.
Path Plus(Path path, JsonSource::Step step) {
    path.push_back(std::move(step));
    return path;
}

}  // namespace

Result<StageFile> StageFile::FromText(std::string name, std::string text) {
    auto parsed = JsonSource::Parse(name, std::move(text));
    if (!parsed) return MakeError(parsed.ErrorMessage());
    // The empty path stands for the root value; node edits set members on it, so an array or a
    // bare number is turned down.
    if (parsed->KindAt({}) != JsonSource::Kind::Object)
        return MakeError(name + ": a stage file holds one node, an object");
    StageFile file;
    file.name = std::move(name);
    file.source = std::move(parsed).Value();
    return file;
}

Result<StageFile> StageFile::Read(const fs::path& path) {
    auto text = platform::CheckedFile::Read(path, kMaxBytes);
    if (!text) return MakeError(text.ErrorMessage());
    return FromText(path.string(), std::move(text).Value());
}

Result<void> StageFile::SetText(std::string text) {
    auto parsed = JsonSource::Parse(name, std::move(text));
    if (!parsed) return MakeError(parsed.ErrorMessage());
    source = std::move(parsed).Value();
    return {};
}

// Follows the names down the "children" arrays as far as the file has entries for them, and leaves
// the rest in inside. For {"Player", "Handles"}, where Player is the root's child 2 and has no
// child entry Handles, entry is children/2 and inside is {"Handles"}. A rest is accepted only when
// the entry reached has a "template"; whether that template really holds such a node is not looked
// up here. An empty node list gives the root, with an empty entry.
Result<StageFile::Place> StageFile::Locate(const std::vector<std::string>& node) const {
    Place place;
    std::size_t used = 0;
    for (; used < node.size(); ++used) {
        Path children = Plus(place.entry, std::string("children"));
        // count doubles as the mark for no match. The loop runs to the end, so of several children
        // with the same name the last one is taken.
        std::size_t count = source.SizeAt(children), found = count;
        for (std::size_t k = 0; k < count; ++k)
            if (source.StringAt(Plus(Plus(children, k), std::string("name"))) == node[used]) found = k;
        if (found == count) break;
        place.entry = Plus(children, found);
    }
    place.inside.assign(node.begin() + long(used), node.end());
    if (!place.inside.empty() && !source.Has(Plus(place.entry, std::string("template"))))
        return MakeError(name + ": no node \"" + Joined(node) + "\" in the file");
    return place;
}

bool StageFile::WritesNode(const std::vector<std::string>& node) const {
    auto place = Locate(node);
    return place && place->inside.empty();
}

std::string_view StageFile::EntryText(const std::vector<std::string>& node) const {
    auto place = Locate(node);
    return place && place->inside.empty() ? source.TextAt(place->entry) : std::string_view{};
}

// Returns the path of the object under key in the entry's "set", making it when make is on. The
// outer "set" has to exist before a member can be put in it, hence the two steps.
Result<Path> StageFile::SetBlock(const Place& place, const std::string& key, bool make) {
    Path set = Plus(place.entry, std::string("set"));
    Path block = Plus(set, key);
    if (source.Has(block)) return block;
    if (!make) return MakeError(name + ": no \"" + key + "\" set");
    if (!source.Has(set)) {
        if (auto made = source.SetMember(place.entry, "set", "{ }"); !made)
            return MakeError(made.ErrorMessage());
    }
    if (auto made = source.SetMember(set, key, "{ }"); !made) return MakeError(made.ErrorMessage());
    return block;
}

// The key is the path inside the template, a colon and the type: "Handles:T" for type T on
// Handles, and ":T" for the entry's own node. For that node the "components" list is searched
// first, so an entry there wins over a "set" block of the same type.
Result<Path> StageFile::FindFields(const std::vector<std::string>& node, std::string_view type) const {
    auto place = Locate(node);
    if (!place) return MakeError(place.ErrorMessage());
    std::string key = Joined(place->inside) + ":" + std::string(type);
    if (place->inside.empty()) {
        Path components = Plus(place->entry, std::string("components"));
        for (std::size_t k = 0; k < source.SizeAt(components); ++k)
            if (source.StringAt(Plus(Plus(components, k), std::string("type"))) == type)
                return Plus(components, k);
    }
    Path block = Plus(Plus(place->entry, std::string("set")), key);
    if (source.Has(block)) return block;
    return MakeError(name + ": \"" + Joined(node) + "\" sets no " + std::string(type));
}

Result<Path> StageFile::FieldsOf(const std::vector<std::string>& node, std::string_view type, bool make) {
    if (auto found = FindFields(node, type); found || !make) return found;
    auto place = Locate(node);
    if (!place) return MakeError(place.ErrorMessage());
    // An entry with a template gets a "set" block, even for its own node. Past this test inside is
    // empty, because Locate refuses a rest of the path without a template.
    if (source.Has(Plus(place->entry, std::string("template"))))
        return SetBlock(*place, Joined(place->inside) + ":" + std::string(type), true);
    // A node the file writes itself gets the component entry.
    Path components = Plus(place->entry, std::string("components"));
    std::string entry = "{ \"type\": " + JsonSource::Quote(type) + " }";
    auto made = source.Has(components) ? source.Append(components, entry)
                                       : source.SetMember(place->entry, "components", "[ " + entry + " ]");
    if (!made) return MakeError(made.ErrorMessage());
    // The new entry is the last one, so the size is read after the change: two components before,
    // three now, index 2.
    return Plus(components, source.SizeAt(components) - 1);
}

Result<void> StageFile::SetNodeValue(const std::vector<std::string>& node, std::string_view key,
                                     std::string_view json) {
    auto place = Locate(node);
    if (!place) return MakeError(place.ErrorMessage());
    if (place->inside.empty()) return source.SetMember(place->entry, key, json);
    // The key has no colon or type here, which keeps a node's own values ("Handles") apart from
    // its components' fields ("Handles:T").
    auto block = SetBlock(*place, Joined(place->inside), true);
    if (!block) return MakeError(block.ErrorMessage());
    return source.SetMember(*block, key, json);
}

Result<void> StageFile::SetField(const std::vector<std::string>& node, std::string_view type,
                                 std::string_view field, std::string_view json) {
    auto fields = FieldsOf(node, type, true);
    if (!fields) return MakeError(fields.ErrorMessage());
    return source.SetMember(*fields, field, json);
}

std::string_view StageFile::FieldText(const std::vector<std::string>& node, std::string_view type,
                                      std::string_view field) const {
    auto fields = FindFields(node, type);
    return fields ? source.TextAt(Plus(*fields, std::string(field))) : std::string_view{};
}

Result<void> StageFile::SetElement(const std::vector<std::string>& node, std::string_view type,
                                   std::string_view field, std::size_t index, std::string_view json) {
    auto fields = FieldsOf(node, type, true);
    if (!fields) return MakeError(fields.ErrorMessage());
    Path array = Plus(*fields, std::string(field));
    // A missing array can only be started at its first element. For an existing one of size 3,
    // index 2 replaces, index 3 appends, and index 4 is refused, since it would leave a gap.
    if (!source.Has(array)) {
        if (index != 0)
            return MakeError(name + ": " + Joined(node) + ": no " + std::string(field) + " array");
        return source.SetMember(*fields, field, "[ " + std::string(json) + " ]");
    }
    std::size_t size = source.SizeAt(array);
    if (index < size) return source.Replace(Plus(array, index), json);
    if (index == size) return source.Append(array, json);
    return MakeError(name + ": " + Joined(node) + ": " + std::string(field) + " has " + std::to_string(size) +
                     " elements, not " + std::to_string(index + 1));
}

Result<void> StageFile::RemoveElement(const std::vector<std::string>& node, std::string_view type,
                                      std::string_view field, std::size_t index) {
    auto fields = FindFields(node, type);
    if (!fields) return MakeError(fields.ErrorMessage());
    return source.Remove(Plus(Plus(*fields, std::string(field)), index));
}

Result<void> StageFile::AddChild(const std::vector<std::string>& parent, std::string_view json) {
    auto place = Locate(parent);
    if (!place) return MakeError(place.ErrorMessage());
    if (!place->inside.empty())
        return MakeError(name + ": \"" + Joined(parent) +
                         "\" comes from a template; children go in the file");
    Path children = Plus(place->entry, std::string("children"));
    if (source.Has(children)) return source.Append(children, json);
    return source.SetMember(place->entry, "children", "[ " + std::string(json) + " ]");
}

Result<void> StageFile::RemoveNode(const std::vector<std::string>& node) {
    auto place = Locate(node);
    if (!place) return MakeError(place.ErrorMessage());
    // An empty entry path is the root, which has to stay: the file is that one node.
    if (!place->inside.empty() || place->entry.empty())
        return MakeError(name + ": the file writes no entry of its own for \"" + Joined(node) + "\"");
    return source.Remove(place->entry);
}

std::string StageFile::Vector(platform::vec3 v) {
    return "[" + JsonSource::Number(v.x) + ", " + JsonSource::Number(v.y) + ", " + JsonSource::Number(v.z) +
           "]";
}

Result<void> StageFile::Check() const {
    // Every template the stage names is read now, as the content check reads them.
    struct LoadWhenRead {
        // Read before the constructor's body turns the setting on, so the destructor puts back the
        // caller's value on every way out, early returns included. Declared ahead of scratch, the
        // guard is also destroyed after it.
        bool was = platform::TemplateRefBase::LoadsWhenRead();
        LoadWhenRead() { platform::TemplateRefBase::SetLoadWhenRead(true); }
        ~LoadWhenRead() { platform::TemplateRefBase::SetLoadWhenRead(was); }
    } loadWhenRead;
    // A scratch scene that never runs: the tree is built and checked, nothing wakes.
    platform::Scene scratch("StageCheck", /*live=*/false);
    auto loaded = platform::ContentLoader::LoadFile(name, Text(), scratch);
    if (!loaded) return MakeError(loaded.ErrorMessage());
    // The size is tested first, so front() isn't called on an empty result.
    if (loaded->size() != 1 || !loaded->front()->GetComponent<Stage>())
        return MakeError(name + ": (file): the root node carries no Stage");
    return {};
}

Result<void> StageFile::Save(const fs::path& path) const {
    if (auto checked = Check(); !checked) return checked;
    return WriteFileAtomically(path, Text());
}

}  // namespace game
