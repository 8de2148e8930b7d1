// Content documents as JSON (comments allowed). Every document is bounded while it is parsed: nesting
// deeper than kMaxDepth and a key repeated within one object are refused, so no later walk over a value
// can run out of stack and no value silently replaces another. Values from outside appear in messages
// only as short excerpts.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class JsonDocument {
public:
    using Value = nlohmann::ordered_json;

    /// Deepest nesting of arrays and objects a document may use (a node tree of the loader's deepest
    /// nesting takes about twice its levels).
    static constexpr int kMaxDepth = 256;
    /// Longest excerpt of a value or text shown in a message, in characters.
    static constexpr std::size_t kMaxExcerpt = 48;

    /// Parses `text`; errors read "file: (file): message" with the place in the document.
    static Result<Value> Parse(std::string_view file, std::string_view text);
    /// `value` as JSON, cut to about kMaxExcerpt characters ("..." where cut).
    static std::string Excerpt(const Value& value);
    /// `text` in double quotes, cut to kMaxExcerpt characters ("..." where cut).
    static std::string Quote(std::string_view text);
};

}  // namespace platform
