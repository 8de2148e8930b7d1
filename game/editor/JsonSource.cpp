/*
 * Parses JSON that may carry comments and edits it as text, so whatever an edit does not touch
 * keeps its layout. Reader walks the text once and fills `values`, a flat list in which each value
 * has its byte span and containers hold the indexes of their items. Lookups follow a path through
 * that list from the root. Edits become one splice at those spans, after which the whole text is
 * read again, so indexes and views taken before an edit must not be used after it.
 */
#include "game/editor/JsonSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {

using platform::MakeError;
using platform::Result;

// A recursive descent parser with one position, `at`, that moves only forward. Each Read method
// starts on the first character of its item and, on success, leaves `at` just past the last one;
// skipping blanks between items is up to the caller.
class JsonSource::Reader {
public:
    Reader(JsonSource& out) : out(out), text(out.text) {}

    Result<void> Run() {
        out.values.clear();
        Skip();
        int root = 0;
        // The root is the first value added, so it gets index 0, where Find starts.
        if (auto read = ReadValue(0, root); !read) return read;
        Skip();
        if (at < text.size()) return Fail("text after the end of the document");
        return {};
    }

private:
    Result<void> Fail(const std::string& why) const {
        std::size_t line = 1 + std::count(text.begin(), text.begin() + long(std::min(at, text.size())), '\n');
        return MakeError(out.source + ": line " + std::to_string(line) + ": " + why);
    }

    // Whitespace and comments.
    void Skip() {
        while (at < text.size()) {
            char c = text[at];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++at;
            } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
                while (at < text.size() && text[at] != '\n') ++at;
            } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
                std::size_t close = text.find("*/", at + 2);
                at = close == std::string::npos ? text.size() : close + 2;
            } else {
                return;
            }
        }
    }

    // Appends `code` as one to four bytes, the first telling the length and the rest carrying six
    // bits each: 0x20AC becomes E2 82 AC.
    static void PutUtf8(std::string& s, unsigned code) {
        if (code < 0x80) {
            s += char(code);
        } else if (code < 0x800) {
            s += char(0xC0 | (code >> 6));
            s += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            s += char(0xE0 | (code >> 12));
            s += char(0x80 | ((code >> 6) & 0x3F));
            s += char(0x80 | (code & 0x3F));
        } else {
            s += char(0xF0 | (code >> 18));
            s += char(0x80 | ((code >> 12) & 0x3F));
            s += char(0x80 | ((code >> 6) & 0x3F));
            s += char(0x80 | (code & 0x3F));
        }
    }

    // Reads exactly four hex digits, high digit first, so "00e9" gives 0xE9. The error text is
    // empty because ReadString reports its own message.
    Result<unsigned> Hex4() {
        if (at + 4 > text.size()) return MakeError("");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text[at++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= unsigned(c - 'A' + 10);
            else
                return MakeError("");
        }
        return code;
    }

    // Appends the decoded string to `into`. Bytes from 0x20 up that are neither a quote nor a
    // backslash are copied unchanged, so UTF-8 text passes through.
    Result<void> ReadString(std::string& into) {
        ++at;  // the opening quote
        while (at < text.size()) {
            char c = text[at++];
            if (c == '"') return {};
            if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character inside a string");
            if (c != '\\') {
                into += c;
                continue;
            }
            // A backslash as the very last character leaves the loop and is reported as a string
            // that does not end.
            if (at >= text.size()) break;
            char e = text[at++];
            switch (e) {
                case '"':
                    into += '"';
                    break;
                case '\\':
                    into += '\\';
                    break;
                case '/':
                    into += '/';
                    break;
                case 'b':
                    into += '\b';
                    break;
                case 'f':
                    into += '\f';
                    break;
                case 'n':
                    into += '\n';
                    break;
                case 'r':
                    into += '\r';
                    break;
                case 't':
                    into += '\t';
                    break;
                case 'u': {
                    auto code = Hex4();
                    if (!code) return Fail("a bad \\u escape");
                    unsigned value = *code;
                    // Characters above 0xFFFF are written as two escapes, each carrying ten bits.
                    // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    if (value >= 0xD800 && value < 0xDC00 && at + 1 < text.size() && text[at] == '\\' &&
                        text[at + 1] == 'u') {
                        at += 2;
                        auto low = Hex4();
                        if (!low || *low < 0xDC00 || *low >= 0xE000) return Fail("a bad surrogate pair");
                        value = 0x10000 + ((value - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    PutUtf8(into, value);
                    break;
                }
                default:
                    return Fail("an unknown escape in a string");
            }
        }
        return Fail("a string that does not end");
    }

    // Expects `at` on a minus sign or a digit, as ReadValue makes sure. The scan settles where the
    // number ends, and strtod then converts just that piece.
    Result<void> ReadNumber(Value& v) {
        std::size_t start = at;
        if (text[at] == '-') ++at;
        // Moves over a run of digits and tells whether there was at least one, so "-", "1." and
        // "1e" are refused.
        auto digits = [&] {
            std::size_t from = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            return at > from;
        };
        if (!digits()) return Fail("a number without digits");
        if (at < text.size() && text[at] == '.' && (++at, !digits())) return Fail("a number without digits");
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
            if (!digits()) return Fail("a number without digits");
        }
        // The piece is copied into a string because strtod needs a terminating zero, which a
        // string_view does not promise.
        v.number = std::strtod(std::string(text.substr(start, at - start)).c_str(), nullptr);
        return {};
    }

    // Adds the value at `at` and, through recursion, everything inside it; `index` receives its
    // place in `values`. A container is added before its items, so its index is lower than theirs.
    Result<void> ReadValue(int depth, int& index) {
        // Bounds the recursion, so deeply nested input ends in an error instead of using up the
        // stack. The root has depth 0.
        if (depth > kMaxDepth) return Fail("nesting deeper than " + std::to_string(kMaxDepth));
        if (at >= text.size()) return Fail("the document ends where a value is expected");
        index = int(out.values.size());
        out.values.emplace_back();
        // Reached through the index each time, not through a kept reference: reading items grows
        // `values`, which may move its elements.
        out.values[index].begin = at;
        char c = text[at];
        Kind kind = Kind::Null;
        if (c == '{' || c == '[') {
            kind = c == '{' ? Kind::Object : Kind::Array;
            char close = c == '{' ? '}' : ']';
            ++at;
            Skip();
            std::vector<std::string> keys;
            // An empty container is handled here alone. After a comma another item is required, so
            // "[1,]" and a trailing comma in an object are errors.
            if (at < text.size() && text[at] == close) {
                ++at;
            } else {
                for (;;) {
                    std::size_t keyBegin = at;
                    std::string key;
                    if (kind == Kind::Object) {
                        if (at >= text.size() || text[at] != '"')
                            return Fail("a member without a quoted key");
                        if (auto read = ReadString(key); !read) return read;
                        // Refusing a repeated key means a path can name no more than one member.
                        // Keys are compared decoded, so an escaped spelling of the same key counts
                        // as a repeat.
                        if (std::find(keys.begin(), keys.end(), key) != keys.end())
                            return Fail("the key \"" + key + "\" twice in one object");
                        keys.push_back(key);
                        Skip();
                        if (at >= text.size() || text[at] != ':') return Fail("no ':' after a key");
                        ++at;
                        Skip();
                    }
                    int item = 0;
                    if (auto read = ReadValue(depth + 1, item); !read) return read;
                    // Array items get their own start as `keyBegin`, which lets Remove cut from
                    // `keyBegin` for members and array items alike.
                    out.values[item].keyBegin = kind == Kind::Object ? keyBegin : out.values[item].begin;
                    out.values[item].key = std::move(key);
                    // Items are listed in the order of the text; Insert relies on the last one
                    // being the last in the container.
                    out.values[index].items.push_back(item);
                    Skip();
                    if (at < text.size() && text[at] == ',') {
                        ++at;
                        Skip();
                        continue;
                    }
                    if (at < text.size() && text[at] == close) {
                        ++at;
                        break;
                    }
                    return Fail(std::string("expected ',' or '") + close + "'");
                }
            }
        } else if (c == '"') {
            kind = Kind::String;
            std::string s;
            if (auto read = ReadString(s); !read) return read;
            out.values[index].string = std::move(s);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            kind = Kind::Number;
            // Passing a reference is fine here, because ReadNumber adds no values.
            if (auto read = ReadNumber(out.values[index]); !read) return read;
        } else {
            for (auto [word, k] :
                 {std::pair{"true", Kind::Bool}, {"false", Kind::Bool}, {"null", Kind::Null}})
                if (text.compare(at, std::char_traits<char>::length(word), word) == 0) {
                    kind = k;
                    out.values[index].number = word[0] == 't' ? 1 : 0;
                    at += std::char_traits<char>::length(word);
                    break;
                }
            // `at` has not moved, so none of the three words matched.
            if (at == out.values[index].begin)
                return Fail("an unexpected character where a value is expected");
        }
        out.values[index].kind = kind;
        // One past the last character, so `end - begin` is the length of the value's text.
        out.values[index].end = at;
        return {};
    }

    JsonSource& out;
    // A view into `out.text`, which must not change while this reader is in use.
    std::string_view text;
    std::size_t at = 0;
};

// The source name is set before reading because error messages begin with it. Spans are offsets
// and items are indexes, so they stay valid when the document is moved out.
Result<JsonSource> JsonSource::Parse(std::string_view source, std::string text) {
    JsonSource doc;
    doc.source = std::string(source);
    doc.text = std::move(text);
    if (auto read = Reader(doc).Run(); !read) return MakeError(read.ErrorMessage());
    return doc;
}

// Gives an index into `values`, or -1 when a step names a missing key, an index past the end, or
// the wrong kind of container. The empty path gives the root.
int JsonSource::Find(const Path& path) const {
    if (values.empty()) return -1;
    int at = 0;
    for (const Step& step : path) {
        const Value& v = values[at];
        int next = -1;
        if (const auto* key = std::get_if<std::string>(&step)) {
            if (v.kind != Kind::Object) return -1;
            for (int item : v.items)
                if (values[item].key == *key) next = item;
        } else {
            std::size_t i = std::get<std::size_t>(step);
            if (v.kind != Kind::Array || i >= v.items.size()) return -1;
            next = v.items[i];
        }
        if (next < 0) return -1;
        at = next;
    }
    return at;
}

// The steps "a", 2, "b" read as /a[2]/b after the source name, and the empty path reads as /.
std::string JsonSource::Describe(const Path& path) const {
    std::string out;
    for (const Step& step : path) {
        if (const auto* key = std::get_if<std::string>(&step))
            out += "/" + *key;
        else
            out += "[" + std::to_string(std::get<std::size_t>(step)) + "]";
    }
    return source + ": " + (out.empty() ? "/" : out);
}

// A missing value gives Null, just as a written null does, so this alone cannot tell them apart.
JsonSource::Kind JsonSource::KindAt(const Path& path) const {
    int i = Find(path);
    return i < 0 ? Kind::Null : values[i].kind;
}

// Zero for a missing value and for strings, numbers, booleans and null, which have no items.
std::size_t JsonSource::SizeAt(const Path& path) const {
    int i = Find(path);
    return i < 0 ? 0 : values[i].items.size();
}

std::vector<std::string> JsonSource::KeysAt(const Path& path) const {
    std::vector<std::string> keys;
    int i = Find(path);
    if (i >= 0 && values[i].kind == Kind::Object)
        for (int item : values[i].items) keys.push_back(values[item].key);
    return keys;
}

// The raw text with its quotes, escapes and inner comments. It is a view into `text`, so copy it
// if it has to outlast an edit.
std::string_view JsonSource::TextAt(const Path& path) const {
    int i = Find(path);
    if (i < 0) return {};
    return std::string_view(text).substr(values[i].begin, values[i].end - values[i].begin);
}

std::string JsonSource::StringAt(const Path& path, std::string_view fallback) const {
    int i = Find(path);
    return i >= 0 && values[i].kind == Kind::String ? values[i].string : std::string(fallback);
}

// The fallback also covers a value of another kind: true is stored with the number 1, yet it gives
// the fallback here.
double JsonSource::NumberAt(const Path& path, double fallback) const {
    int i = Find(path);
    return i >= 0 && values[i].kind == Kind::Number ? values[i].number : fallback;
}

// The one place where edits change the text. On failure the old text is put back and read again,
// so `text` and `values` match in either case.
Result<void> JsonSource::Splice(std::size_t begin, std::size_t end, std::string_view with) {
    std::string before = text;
    text.replace(begin, end - begin, with);
    // Read again: spans after the edit have moved, and a bad value must not stay in the text.
    if (auto read = Reader(*this).Run(); !read) {
        text = std::move(before);
        (void)Reader(*this).Run();
        return MakeError(read.ErrorMessage());
    }
    return {};
}

Result<void> JsonSource::Insert(int container, const std::string& item) {
    const Value& v = values[container];
    // Goes directly behind the last item, ahead of any comment that follows it: adding 3 to "[1,
    // 2]" gives "[1, 2, 3]".
    if (!v.items.empty()) return Splice(values[v.items.back()].end, values[v.items.back()].end, ", " + item);
    // An empty "{ }" or "[]" becomes "{ item }"; whatever else is inside (a comment) stays after it.
    std::size_t inner = v.begin + 1, innerEnd = v.end - 1;
    // The closing bracket is not a blank, so the search stops there at the latest; reaching it
    // means there is nothing else inside.
    bool blank = text.find_first_not_of(" \t\r\n", inner) >= innerEnd;
    return blank ? Splice(inner, innerEnd, " " + item + " ") : Splice(inner, inner, " " + item);
}

Result<void> JsonSource::Replace(const Path& path, std::string_view json) {
    int i = Find(path);
    if (i < 0) return MakeError(Describe(path) + ": no such value");
    // Only the value's own span is replaced, so a member keeps its key. The empty path replaces
    // the root value.
    return Splice(values[i].begin, values[i].end, json);
}

Result<void> JsonSource::SetMember(const Path& objectPath, std::string_view key, std::string_view json) {
    int i = Find(objectPath);
    if (i < 0 || values[i].kind != Kind::Object) return MakeError(Describe(objectPath) + ": not an object");
    for (int item : values[i].items)
        if (values[item].key == key) return Splice(values[item].begin, values[item].end, json);
    // A new member goes to the end of the object. `key` is plain text and is quoted here, while
    // `json` has to be valid JSON already.
    return Insert(i, Quote(key) + ": " + std::string(json));
}

Result<void> JsonSource::Append(const Path& arrayPath, std::string_view json) {
    int i = Find(arrayPath);
    if (i < 0 || values[i].kind != Kind::Array) return MakeError(Describe(arrayPath) + ": not an array");
    return Insert(i, std::string(json));
}

// Takes one comma along with the item so that the rest still parses; which comma depends on the
// item's place in its container.
Result<void> JsonSource::Remove(const Path& path) {
    if (path.empty()) return MakeError(Describe(path) + ": the document itself cannot be removed");
    Path parentPath(path.begin(), path.end() - 1);
    int parent = Find(parentPath), i = Find(path);
    if (parent < 0 || i < 0) return MakeError(Describe(path) + ": no such value");
    const std::vector<int>& items = values[parent].items;
    // Always found, since Find reached `i` through this same parent.
    std::size_t at = std::size_t(std::find(items.begin(), items.end(), i) - items.begin());
    const Value& item = values[i];
    // With an item after it, the comma behind goes too: removing the first of "[1, 2, 3]" cuts "1,
    // " and leaves "[2, 3]".
    if (at + 1 < items.size()) {
        // Up to the comma after it and the spaces on that line; comments before the next item stay.
        std::size_t end = item.end;
        while (end < text.size() && text[end] != ',') {
            if (text.compare(end, 2, "//") == 0)
                end = text.find('\n', end);
            else if (text.compare(end, 2, "/*") == 0)
                end = text.find("*/", end) + 1;
            ++end;
        }
        ++end;
        while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
        return Splice(item.keyBegin, end, "");
    }
    // The last of several takes the comma before it: "[1, 2]" becomes "[1]". A comment between the
    // two items goes as well.
    if (at > 0) return Splice(values[items[at - 1]].end, item.end, "");
    // A sole item has no comma to take, so only its own text is cut.
    return Splice(item.keyBegin, item.end, "");
}

std::string JsonSource::Number(double number) {
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(number)) return "0";
    double rounded = std::round(number * 10000.0) / 10000.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", rounded);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the removal of zeros, so 100 goes from "100.0000" to "100." to "100", and
    // 1.25 stays "1.25".
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A small negative such as -0.00001 rounds to minus zero and would otherwise keep its sign.
    if (s == "-0") s = "0";
    return s;
}

// The counterpart of ReadString: what is escaped here decodes to the same bytes there.
std::string JsonSource::Quote(std::string_view raw) {
    std::string out = "\"";
    for (char c : raw) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char e[8];
                    std::snprintf(e, sizeof e, "\\u%04x", unsigned(c));
                    out += e;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace game
