// A JSON text (comments allowed) edited in place: every value keeps the span of text it was read from,
// and an edit replaces, inserts or removes only the text of the values it touches. Everything else (the
// layout, the key order, the comments) stays byte for byte, so a file written back unedited is the file
// that was read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Result.h"

namespace game {

class JsonSource {
public:
    /// One step of a path into the document: a member's key or an element's index.
    using Step = std::variant<std::string, std::size_t>;
    using Path = std::vector<Step>;

    enum class Kind { Null, Bool, Number, String, Array, Object };

    /// Deepest nesting accepted, as content documents allow.
    static constexpr int kMaxDepth = 256;

    /// Reads `text`; the error begins with `source` and gives the line where the text breaks.
    static platform::Result<JsonSource> Parse(std::string_view source, std::string text);

    const std::string& Text() const { return text; }

    /// True when `path` names a value.
    bool Has(const Path& path) const { return Find(path) >= 0; }
    Kind KindAt(const Path& path) const;
    /// Elements of the array (members of the object) at `path`; 0 for anything else or nothing.
    std::size_t SizeAt(const Path& path) const;
    /// The member keys of the object at `path`, in file order.
    std::vector<std::string> KeysAt(const Path& path) const;
    /// The value's own text (the span it was read from); empty when there is none.
    std::string_view TextAt(const Path& path) const;
    /// A string value unquoted, a number's value; `fallback` when the value is missing or of another kind.
    std::string StringAt(const Path& path, std::string_view fallback = {}) const;
    double NumberAt(const Path& path, double fallback = 0) const;

    /// Replaces the value at `path` (which must exist) with `json`, a value written as JSON.
    platform::Result<void> Replace(const Path& path, std::string_view json);
    /// Replaces member `key` of the object at `objectPath`, or adds it after the last member.
    platform::Result<void> SetMember(const Path& objectPath, std::string_view key, std::string_view json);
    /// Adds `json` after the last element of the array at `arrayPath`.
    platform::Result<void> Append(const Path& arrayPath, std::string_view json);
    /// Removes the element or member at `path`, with the comma that joined it to its neighbours.
    platform::Result<void> Remove(const Path& path);

    /// `number` rounded to 4 decimals, written as short as it reads back ("0.3", "-1.25", "2"; never "-0").
    static std::string Number(double number);
    /// A string as a JSON literal, quotes included.
    static std::string Quote(std::string_view text);

private:
    struct Value {
        Kind kind = Kind::Null;
        std::size_t begin = 0, end = 0;  // the value's span in text
        std::size_t keyBegin = 0;        // a member's key literal starts here (members only)
        std::string key;                 // a member's key, unescaped
        std::vector<int> items;          // elements or members, in file order
        double number = 0;
        std::string string;
    };
    class Reader;

    int Find(const Path& path) const;
    std::string Describe(const Path& path) const;
    platform::Result<void> Splice(std::size_t begin, std::size_t end, std::string_view with);
    // Adds `item` (a member or an element, as text) after the last item of the container.
    platform::Result<void> Insert(int container, const std::string& item);

    std::string source;
    std::string text;
    std::vector<Value> values;  // values[0] is the root
};

}  // namespace game
