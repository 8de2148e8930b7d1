// A read-only JSON tree for modules above the platform that read small files of their own (play
// scripts, tool records) without seeing the JSON library. Parsed as content documents are (comments
// allowed, nesting bounded, repeated keys refused).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

class JsonValue {
public:
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsBool() const;
    /// "object", "array", "number", "string", "true or false" or "null", for messages.
    std::string KindName() const;

    /// Elements of an array (0 for anything else).
    std::size_t Size() const;
    /// Element `index` of an array; precondition: IsArray() and index < Size().
    JsonValue At(std::size_t index) const;
    /// Member `key` of an object; a null value when absent or not an object (see Has).
    JsonValue Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    /// Member names of an object in file order.
    std::vector<std::string> Keys() const;

    /// The value; precondition: the matching Is...() holds.
    double Number() const;
    std::string String() const;
    bool Bool() const;

private:
    friend class JsonTree;
    explicit JsonValue(const void* node) : node(node) {}
    const void* node;
};

class JsonTree {
public:
    /// Parses `text`; the error begins with `source` and says where the text breaks.
    static Result<JsonTree> Parse(std::string_view source, std::string_view text);
    JsonValue Root() const;

    JsonTree(JsonTree&&) noexcept;
    JsonTree& operator=(JsonTree&&) noexcept;
    ~JsonTree();

    /// `text` as a whole JSON string literal, quotes included (for writers of small JSON files).
    static std::string Quote(std::string_view text);

private:
    struct Tree;
    explicit JsonTree(std::unique_ptr<Tree> tree);
    std::unique_ptr<Tree> tree;
};

}  // namespace platform
