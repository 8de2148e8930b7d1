// A picture cut into named sprites. Loaded from content: `name`.png, plus an optional `name`.json that
// lists the sprites as {"sprites": [{"name": "03", "rect": [x, y, width, height], "pivot": [0.5, 0.5]}]}
// with rectangles in pixels from the picture's top-left corner (as image tools show them). Without the
// list the whole picture is one sprite named after the file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/ui/Sprite.h"

namespace platform {

class Texture;

class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
public:
    struct SpriteDef {
        std::string name;
        /// Pixels from the picture's lower-left corner.
        Rect rect;
        vec2 pivot{0.5f};
    };
    /// Most sprites one atlas file may list.
    static constexpr std::size_t kMaxSprites = 4096;
    /// Longest sprite name, bytes.
    static constexpr std::size_t kMaxNameLength = 256;
    /// Largest pivot coordinate either way (fractions of the sprite; a pivot may lie outside it).
    static constexpr double kMaxPivot = 100;

    /// Loads content `name`.png and its optional `name`.json (see above); errors name the file.
    static Result<std::shared_ptr<SpriteAtlas>> Load(std::string_view name);
    /// The sprites of a list file's `text` over a picture of `pictureSize` pixels; `file` names it in
    /// errors. Every rectangle must lie inside the picture and every number be finite and in range.
    static Result<std::vector<SpriteDef>> ParseList(std::string_view file, std::string_view text,
                                                    vec2 pictureSize);
    /// An atlas over a texture already in memory; `defs` empty makes one sprite of the whole picture.
    /// Rectangles outside the picture are refused.
    static Result<std::shared_ptr<SpriteAtlas>> Make(std::string name, std::unique_ptr<Texture> texture,
                                                     std::vector<SpriteDef> defs = {});
    ~SpriteAtlas();

    const std::string& Name() const { return name; }
    int SpriteCount() const { return int(sprites.size()); }
    /// Sprite by name (the last one listed when names repeat); null when absent. Keeps the atlas alive.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    /// Every sprite in list order, appended to `out`.
    void GetSprites(std::vector<std::shared_ptr<Sprite>>& out) const;
    const Texture* GetTexture() const { return texture.get(); }
    Texture* GetTexture() { return texture.get(); }
    /// Picture size in pixels.
    vec2 TextureSize() const;

private:
    SpriteAtlas() = default;
    std::string name;
    std::unique_ptr<Texture> texture;
    std::vector<std::unique_ptr<Sprite>> sprites;
};

/// Atlas fields are written in files as asset names ("ui/icons").
template <>
struct FieldTraits<std::shared_ptr<SpriteAtlas>> {
    static FieldType Make() { return CustomFieldType<std::shared_ptr<SpriteAtlas>>("SpriteAtlas"); }
};

}  // namespace platform
