#include "platform/ui/SpriteAtlas.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/render/Texture.h"

namespace platform {

SpriteAtlas::~SpriteAtlas() = default;

vec2 SpriteAtlas::TextureSize() const {
    return texture ? vec2(float(texture->Width()), float(texture->Height())) : vec2(0);
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Make(std::string name, std::unique_ptr<Texture> texture,
                                                       std::vector<SpriteDef> defs) {
    if (!texture) return Error{name + ": no picture"};
    std::shared_ptr<SpriteAtlas> atlas(new SpriteAtlas());
    atlas->name = std::move(name);
    vec2 size(float(texture->Width()), float(texture->Height()));
    atlas->texture = std::move(texture);
    if (defs.empty()) {
        std::string stem = std::filesystem::path(atlas->name).filename().string();
        defs.push_back({stem, {vec2(0), size}, vec2(0.5f)});
    }
    for (SpriteDef& d : defs) {
        vec2 hi = d.rect.Max();
        if (d.rect.size.x <= 0 || d.rect.size.y <= 0 || d.rect.min.x < 0 || d.rect.min.y < 0 ||
            hi.x > size.x || hi.y > size.y)
            return Error{atlas->name + ": sprite \"" + d.name + "\" does not lie inside the picture"};
        atlas->sprites.push_back(std::make_unique<Sprite>(std::move(d.name), *atlas, d.rect, d.pivot));
    }
    return atlas;
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Load(std::string_view name) {
    Result<std::filesystem::path> png = AssetDatabase::PathOf(name, ".png");
    if (!png) return Error{png.ErrorMessage()};
    Result<std::unique_ptr<Texture>> texture = Texture::Load(png.Value().string());
    if (!texture) return Error{texture.ErrorMessage()};
    float height = float(texture.Value()->Height());

    std::vector<SpriteDef> defs;
    Result<std::filesystem::path> list = AssetDatabase::PathOf(name, ".json");
    if (list && std::filesystem::exists(list.Value())) {
        std::string file = std::string(name) + ".json";
        Result<std::string> text = AssetDatabase::ReadFile(std::string(name) + ".json");
        if (!text) return Error{text.ErrorMessage()};
        nlohmann::json doc = nlohmann::json::parse(text.Value(), nullptr, false, true);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array())
            return Error{file + ": expected {\"sprites\": [...]}"};
        const auto& entries = doc["sprites"];
        if (entries.size() > kMaxSprites) return Error{file + ": too many sprites"};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            std::string where = file + ": sprites[" + std::to_string(i) + "]: ";
            auto numbers = [](const nlohmann::json& j, std::size_t n) {
                if (!j.is_array() || j.size() != n) return false;
                for (const auto& x : j)
                    if (!x.is_number()) return false;
                return true;
            };
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                return Error{where + "expected a \"name\" text"};
            if (!e.contains("rect") || !numbers(e["rect"], 4))
                return Error{where + "expected \"rect\": [x, y, width, height]"};
            SpriteDef d;
            d.name = e["name"].get<std::string>();
            const auto& r = e["rect"];
            float x = r[0].get<float>(), y = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
            d.rect = {{x, height - y - h}, {w, h}};  // top-left origin in the file
            if (e.contains("pivot")) {
                if (!numbers(e["pivot"], 2)) return Error{where + "expected \"pivot\": [x, y]"};
                d.pivot = {e["pivot"][0].get<float>(), e["pivot"][1].get<float>()};
            }
            defs.push_back(std::move(d));
        }
    }
    return Make(std::string(name), std::move(texture.Value()), std::move(defs));
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it)
        if ((*it)->Name() == spriteName) return std::shared_ptr<Sprite>(shared_from_this(), it->get());
    return nullptr;
}

void SpriteAtlas::GetSprites(std::vector<std::shared_ptr<Sprite>>& out) const {
    for (const auto& s : sprites) out.push_back(std::shared_ptr<Sprite>(shared_from_this(), s.get()));
}

}  // namespace platform
