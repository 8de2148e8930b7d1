#include "platform/assets/JsonDocument.h"

#include <span>
#include <unordered_set>
#include <vector>

#include "platform/core/ShownText.h"

namespace platform {

namespace {

using Value = JsonDocument::Value;

/// Cuts `text` to at most `limit` bytes without splitting a UTF-8 sequence; true when it cut.
bool Cut(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return false;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return true;
}

std::string Dump(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

/// Appends `value` as JSON until `out` holds `limit` characters; never walks further than that.
void AppendExcerpt(const Value& value, std::string& out, std::size_t limit) {
    if (out.size() > limit) return;
    if (value.is_string()) {
        std::string text = value.get_ref<const std::string&>().substr(0, limit + 1);
        Cut(text, limit);
        out += Dump(Value(text));
        return;
    }
    if (!value.is_structured()) {
        out += Dump(value);
        return;
    }
    bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
        if (!first) out += ", ";
        first = false;
        if (object) {
            AppendExcerpt(Value(it.key()), out, limit);
            out += ": ";
        }
        AppendExcerpt(it.value(), out, limit);
    }
    out += object ? '}' : ']';
}

/// Where the parser is: one frame per open array or object.
struct Frame {
    bool object = false;
    std::size_t index = 0;  // arrays: elements finished so far
    std::string key;        // objects: the key being read
    // Keys seen. Content objects hold a handful, searched in a short list; past kListedKeys a set
    // takes over, so a huge object costs no quadratic search.
    static constexpr std::size_t kListedKeys = 16;
    std::vector<std::string> listed;
    std::unordered_set<std::string> keys;

    bool HasKeys() const { return !listed.empty(); }
    /// Starts a new container, keeping the storage of the one this frame held before.
    void Reuse(bool isObject) {
        object = isObject;
        index = 0;
        key.clear();
        listed.clear();
        if (!keys.empty()) keys.clear();
    }
    /// False when `k` was seen already.
    bool Insert(const std::string& k) {
        if (!keys.empty()) return keys.insert(k).second;
        for (const std::string& seen : listed)
            if (seen == k) return false;
        if (listed.size() == kListedKeys) {
            keys.insert(listed.begin(), listed.end());
            return keys.insert(k).second;
        }
        listed.push_back(k);
        return true;
    }
};

std::string PlaceOf(std::span<const Frame> frames) {
    std::string place;
    for (const Frame& frame : frames) {
        if (frame.object) {
            if (frame.key.empty() && !frame.HasKeys()) continue;
            if (!place.empty()) place += '.';
            std::string key = frame.key;
            if (Cut(key, JsonDocument::kMaxExcerpt)) key += "...";
            place += key;
        } else {
            place += "[" + std::to_string(frame.index) + "]";
        }
    }
    constexpr std::size_t kMaxPlace = 160;
    if (Cut(place, kMaxPlace)) place += "...";
    return place.empty() ? "the top level" : place;
}

/// Builds the value through the library's own tree builder, refusing deep nesting and repeated keys
/// as they are read (the library's filtering parser rescans each container per element: quadratic).
class BoundedBuilder {
public:
    explicit BoundedBuilder(Value& result) : dom(result, /*allow_exceptions=*/false) {}

    std::string error;

    bool null() { return Element() && dom.null(); }
    bool boolean(bool b) { return Element() && dom.boolean(b); }
    bool number_integer(Value::number_integer_t n) { return Element() && dom.number_integer(n); }
    bool number_unsigned(Value::number_unsigned_t n) { return Element() && dom.number_unsigned(n); }
    bool number_float(Value::number_float_t n, const std::string& s) {
        return Element() && dom.number_float(n, s);
    }
    bool string(std::string& s) { return Element() && dom.string(s); }
    bool binary(Value::binary_t& b) { return Element() && dom.binary(b); }
    bool start_object(std::size_t n) { return Open(true) && dom.start_object(n); }
    bool start_array(std::size_t n) { return Open(false) && dom.start_array(n); }
    bool end_object() { return Close() && dom.end_object(); }
    bool end_array() { return Close() && dom.end_array(); }
    bool key(std::string& k) {
        Frame& frame = frames[depth - 1];
        frame.key = k;
        if (!frame.Insert(k))
            return Refuse("duplicate key " + JsonDocument::Quote(k) + " at " + Place());
        return dom.key(k);
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // The parser's message carries the line and column, and the last token read whole: cut it.
        std::string message = e.what();
        if (Cut(message, 200)) message += "...";
        return Refuse("malformed JSON: " + message);
    }

private:
    nlohmann::detail::json_sax_dom_parser<Value> dom;
    // The open containers are the first `depth` frames; the ones past them are kept for their storage, so
    // a file of many small objects does not allocate a key list for each.
    std::vector<Frame> frames;
    std::size_t depth = 0;

    std::string Place() const { return PlaceOf(std::span(frames).first(depth)); }
    bool Refuse(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    /// A value other than a container starts: it counts as an array's element at once.
    bool Element() {
        if (depth > 0 && !frames[depth - 1].object) ++frames[depth - 1].index;
        return true;
    }
    bool Open(bool object) {
        if (int(depth) + 1 > JsonDocument::kMaxDepth)
            return Refuse("values nest deeper than " + std::to_string(JsonDocument::kMaxDepth) +
                          " levels at " + Place());
        if (depth == frames.size()) frames.emplace_back();
        frames[depth++].Reuse(object);
        return true;
    }
    bool Close() {
        --depth;
        return Element();
    }
};

}  // namespace

Result<Value> JsonDocument::Parse(std::string_view file, std::string_view text) {
    Value result;
    BoundedBuilder builder(result);
    bool ok = Value::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                               /*strict=*/true, /*ignore_comments=*/true);
    if (!ok || !builder.error.empty())
        return Error{std::string(file) +
                     ": (file): " + (builder.error.empty() ? "malformed JSON" : builder.error)};
    return result;
}

std::string JsonDocument::Excerpt(const Value& value) {
    std::string out;
    AppendExcerpt(value, out, kMaxExcerpt);
    if (Cut(out, kMaxExcerpt)) out += "...";
    return out;
}

std::string JsonDocument::Quote(std::string_view text) {
    return QuotedText(text, kMaxExcerpt);
}

}  // namespace platform
