/*
 * Builds atlases and hands out their sprites. Load reads the PNG's bytes and size, has ParseList
 * read the optional list and MakeSized check and create the sprites, then stores the undecoded
 * bytes in the atlas. LoadTexture later turns those bytes into either a texture or a remembered
 * error, whichever const method asks first. Make goes through MakeSized too, but brings a finished
 * texture. Sprites point back at their atlas, so they are handed out as pointers that share its
 * ownership.
 */
#include "platform/ui/SpriteAtlas.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/JsonDocument.h"
#include "platform/core/Log.h"
#include "platform/core/ShownText.h"
#include "platform/render/Texture.h"

namespace platform {

// Defined here because the header only forward-declares Texture, and destroying the unique_ptr
// needs the full type.
SpriteAtlas::~SpriteAtlas() = default;

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Make(std::string name, std::unique_ptr<Texture> texture,
                                                       std::vector<SpriteDef> defs) {
    if (!texture) return Error{name + ": no picture"};
    vec2 size(float(texture->Width()), float(texture->Height()));
    Result<std::shared_ptr<SpriteAtlas>> atlas = MakeSized(std::move(name), size, std::move(defs));
    if (atlas) atlas.Value()->texture = std::move(texture);
    return atlas;
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::MakeSized(std::string name, vec2 pictureSize,
                                                            std::vector<SpriteDef> defs) {
    // The constructor is private, so make_shared cannot reach it; the atlas must be owned by a
    // shared_ptr for shared_from_this to work.
    std::shared_ptr<SpriteAtlas> atlas(new SpriteAtlas());
    atlas->name = std::move(name);
    atlas->size = pictureSize;
    if (defs.empty()) {
        // Last part of the path: an atlas named "ui/button" gets a sprite named "button".
        std::string stem = std::filesystem::path(atlas->name).filename().string();
        defs.push_back({stem, {vec2(0), pictureSize}, vec2(0.5f)});
    }
    for (SpriteDef& d : defs) {
        vec2 hi = d.rect.Max();
        if (d.rect.size.x <= 0 || d.rect.size.y <= 0 || d.rect.min.x < 0 || d.rect.min.y < 0 ||
            hi.x > pictureSize.x || hi.y > pictureSize.y)
            return Error{atlas->name + ": sprite " + QuotedText(d.name) + " does not lie inside the picture"};
        // Each sprite has its own allocation, so its address holds while the vector grows.
        atlas->sprites.push_back(std::make_unique<Sprite>(std::move(d.name), *atlas, d.rect, d.pivot));
    }
    return atlas;
}

Result<Texture*> SpriteAtlas::LoadTexture() const {
    // Decoding is tried once: success fills texture, failure fills decodeError, and either one
    // closes this branch for later calls. An atlas from Make already has its texture and skips it.
    if (!texture && decodeError.empty()) {
        Result<std::unique_ptr<Texture>> decoded = Texture::Decode(
            reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size(), name + ".png");
        if (decoded)
            texture = std::move(decoded.Value());
        else
            decodeError = decoded.ErrorMessage();
        encoded = std::string();  // its memory back: nothing decodes it again
    }
    if (!texture) return Error{decodeError};
    return texture.get();
}

const Texture* SpriteAtlas::GetTexture() const {
    Result<Texture*> loaded = LoadTexture();
    if (loaded) return loaded.Value();
    if (!decodeErrorLogged) LogError(loaded.ErrorMessage() + "; its sprites are drawn without it");
    decodeErrorLogged = true;
    return nullptr;
}

Texture* SpriteAtlas::GetTexture() {
    // as_const picks the const overload; without it this method would call itself without end.
    return const_cast<Texture*>(std::as_const(*this).GetTexture());
}

Result<std::vector<SpriteAtlas::SpriteDef>> SpriteAtlas::ParseList(std::string_view file,
                                                                   std::string_view text, vec2 pictureSize) {
    std::string shown(file);
    // Parsed bounded like every content document: no deep tree, no repeated key. (The library's
    // filtering parser would rescan the sprite list once per sprite: quadratic in a hostile file.)
    Result<JsonDocument::Value> parsed = JsonDocument::Parse(file, text);
    if (!parsed) {
        // Cuts the leading file name and ": (file): " off the parser's message, so the file is not
        // named twice. This relies on JsonDocument starting its errors that way; substr throws if
        // the message is shorter than the cut.
        std::string reason =
            parsed.ErrorMessage().substr(shown.size() + std::string_view(": (file): ").size());
        return Error{shown + ": expected {\"sprites\": [...]}: " + reason};
    }
    const JsonDocument::Value& doc = parsed.Value();
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array())
        return Error{shown + ": expected {\"sprites\": [...]}"};
    const auto& entries = doc["sprites"];
    if (entries.size() > kMaxSprites)
        return Error{shown + ": " + std::to_string(entries.size()) + " sprites, more than the " +
                     std::to_string(kMaxSprites) + " allowed"};
    // Numbers are checked as doubles, before any becomes a float: 1e300 has no float.
    auto numbers = [](const JsonDocument::Value& j, std::size_t n, double* out) {
        if (!j.is_array() || j.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<double>();
            if (!std::isfinite(out[i])) return false;
        }
        return true;
    };
    std::vector<SpriteDef> defs;
    defs.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        std::string where = shown + ": sprites[" + std::to_string(i) + "]: ";
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get_ref<const std::string&>().empty())
            return Error{where + "expected a \"name\" text"};
        const std::string& spriteName = e["name"].get_ref<const std::string&>();
        if (spriteName.size() > kMaxNameLength)
            return Error{where + "name longer than " + std::to_string(kMaxNameLength) + " bytes"};
        double r[4];
        if (!e.contains("rect") || !numbers(e["rect"], 4, r))
            return Error{where + "expected \"rect\": [x, y, width, height]"};
        // Touching the edge is allowed: in a picture 64 wide, x 60 with width 4 passes and width 5
        // fails.
        if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > double(pictureSize.x) ||
            r[1] + r[3] > double(pictureSize.y))
            return Error{where + "sprite " + QuotedText(spriteName) + " does not lie inside the picture"};
        SpriteDef d;
        d.name = spriteName;
        float x = float(r[0]), y = float(r[1]), w = float(r[2]), h = float(r[3]);
        // In a picture 64 high, a file rectangle with y 0 and height 16 gets min.y 48, the top
        // strip.
        d.rect = {{x, pictureSize.y - y - h}, {w, h}};  // top-left origin in the file
        // Optional: without it SpriteDef's centre pivot stays. Unlike the rectangle, its y is
        // stored as written, not flipped.
        if (e.contains("pivot")) {
            double p[2];
            if (!numbers(e["pivot"], 2, p) || std::fabs(p[0]) > kMaxPivot || std::fabs(p[1]) > kMaxPivot)
                return Error{where + "expected \"pivot\": [x, y], each within " +
                             std::to_string(int(kMaxPivot)) + " of 0"};
            d.pivot = {float(p[0]), float(p[1])};
        }
        defs.push_back(std::move(d));
    }
    return defs;
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Load(std::string_view name) {
    std::string pictureFile = std::string(name) + ".png";
    Result<std::string> picture = AssetDatabase::ReadAsset(name, ".png");
    if (!picture) return Error{picture.ErrorMessage()};
    Result<glm::ivec2> pixels = Texture::ReadPngSize(
        reinterpret_cast<const std::uint8_t*>(picture.Value().data()), picture.Value().size(), pictureFile);
    if (!pixels) return Error{pixels.ErrorMessage()};
    vec2 pictureSize(pixels.Value());

    // Stays empty without a list file, and also for a list with no entries; MakeSized then makes
    // one sprite of the whole picture.
    std::vector<SpriteDef> defs;
    Result<std::filesystem::path> list = AssetDatabase::PathOf(name, ".json");
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as a list and goes on
    // to ReadFile instead of being taken for no list.
    if (list && std::filesystem::exists(std::filesystem::symlink_status(list.Value(), ec))) {
        std::string file = std::string(name) + ".json";
        Result<std::string> text = AssetDatabase::ReadFile(file);
        if (!text) return Error{text.ErrorMessage()};
        Result<std::vector<SpriteDef>> parsed = ParseList(file, text.Value(), pictureSize);
        if (!parsed) return Error{parsed.ErrorMessage()};
        defs = std::move(parsed.Value());
    }
    Result<std::shared_ptr<SpriteAtlas>> atlas = MakeSized(std::string(name), pictureSize, std::move(defs));
    if (atlas) atlas.Value()->encoded = std::move(picture.Value());
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    // Searched from the back so the last of repeated names wins. The returned pointer aims at the
    // sprite but shares the atlas's reference count, so the sprite's atlas pointer stays valid as
    // long as the caller holds it.
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it)
        if ((*it)->Name() == spriteName) return std::shared_ptr<Sprite>(shared_from_this(), it->get());
    return nullptr;
}

void SpriteAtlas::GetSprites(std::vector<std::shared_ptr<Sprite>>& out) const {
    for (const auto& s : sprites) out.push_back(std::shared_ptr<Sprite>(shared_from_this(), s.get()));
}

}  // namespace platform
