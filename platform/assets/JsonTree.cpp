/*
 * Hides the JSON library behind an untyped pointer: a tree owns the parsed document on the heap,
 * and each value is a bare pointer to one node inside it. A value copies and frees nothing, so it
 * may be used only while its tree lives. Moving a tree hands over the heap block and leaves its
 * values usable; assigning over a tree ends the values of the one replaced.
 */
#include "platform/assets/JsonTree.h"

#include <nlohmann/json.hpp>

#include "platform/assets/JsonDocument.h"

namespace platform {

namespace {

using json = nlohmann::ordered_json;

const json& Node(const void* node) {
    return *static_cast<const json*>(node);
}

// The value every absent member reads as.
const json& NullValue() {
    // Static, so its address outlives any tree. Chained lookups therefore need no checks: if "a"
    // is absent, Get("a").Get("b") asks this null, which is no object, and gets it again.
    static const json null;
    return null;
}

}  // namespace

struct JsonTree::Tree {
    json root;
};

bool JsonValue::IsNull() const {
    return Node(node).is_null();
}
bool JsonValue::IsObject() const {
    return Node(node).is_object();
}
bool JsonValue::IsArray() const {
    return Node(node).is_array();
}
bool JsonValue::IsNumber() const {
    return Node(node).is_number();
}
bool JsonValue::IsString() const {
    return Node(node).is_string();
}
bool JsonValue::IsBool() const {
    return Node(node).is_boolean();
}

std::string JsonValue::KindName() const {
    const json& n = Node(node);
    if (n.is_object()) return "an object";
    if (n.is_array()) return "an array";
    if (n.is_number()) return "a number";
    if (n.is_string()) return "a string";
    if (n.is_boolean()) return "true or false";
    return "null";
}

std::size_t JsonValue::Size() const {
    return Node(node).is_array() ? Node(node).size() : 0;
}

JsonValue JsonValue::At(std::size_t index) const {
    // The library does not check the index here, so loops must stop at Size().
    return JsonValue(&Node(node)[index]);
}

JsonValue JsonValue::Get(std::string_view key) const {
    const json& n = Node(node);
    if (!n.is_object()) return JsonValue(&NullValue());
    auto found = n.find(key);
    return JsonValue(found == n.end() ? &NullValue() : &*found);
}

bool JsonValue::Has(std::string_view key) const {
    const json& n = Node(node);
    return n.is_object() && n.find(key) != n.end();
}

std::vector<std::string> JsonValue::Keys() const {
    std::vector<std::string> keys;
    const json& n = Node(node);
    if (n.is_object())
        for (const auto& item : n.items()) keys.push_back(item.key());
    return keys;
}

double JsonValue::Number() const {
    return Node(node).get<double>();
}
std::string JsonValue::String() const {
    return Node(node).get<std::string>();
}
bool JsonValue::Bool() const {
    return Node(node).get<bool>();
}

JsonTree::JsonTree(std::unique_ptr<Tree> tree) : tree(std::move(tree)) {}
// Defaulted here because deleting a Tree needs its full definition, which the header lacks.
JsonTree::JsonTree(JsonTree&&) noexcept = default;
JsonTree& JsonTree::operator=(JsonTree&&) noexcept = default;
JsonTree::~JsonTree() = default;

Result<JsonTree> JsonTree::Parse(std::string_view source, std::string_view text) {
    auto parsed = JsonDocument::Parse(source, text);
    if (!parsed) return MakeError(parsed.ErrorMessage());
    auto tree = std::make_unique<Tree>();
    tree->root = std::move(parsed).Value();
    return JsonTree(std::move(tree));
}

JsonValue JsonTree::Root() const {
    return JsonValue(&tree->root);
}

std::string JsonTree::Quote(std::string_view text) {
    // Stays on one line, keeps UTF-8 unescaped, and puts a replacement character for invalid
    // bytes, where the library's default would throw.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace platform
