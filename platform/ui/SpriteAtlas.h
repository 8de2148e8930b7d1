// A picture cut into named sprites. Loaded from content: `name`.png, plus an optional `name`.json that
// lists the sprites as {"sprites": [{"name": "03", "rect": [x, y, width, height], "pivot": [0.5, 0.5]}]}
// with rectangles in pixels from the picture's top-left corner (as image tools show them). Without the
// list the whole picture is one sprite named after the file. A loaded picture's pixels are decoded when
// first drawn (a run that draws nothing never decodes them); loading reads its header, so a file that is
// no PNG or too large fails the load, and only corrupt pixel data is found at first use.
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
    /// The picture, decoded on first use; null when its pixel data cannot be decoded (logged once).
    const Texture* GetTexture() const;
    Texture* GetTexture();
    /// The picture like GetTexture, or the reason it cannot be decoded ("ui/x.png: cannot decode PNG
    /// (...)"); content checks decode every picture this way.
    Result<Texture*> LoadTexture() const;
    /// Picture size in pixels (known without decoding).
    vec2 TextureSize() const { return size; }

private:
    SpriteAtlas() = default;
    /// An atlas of `pictureSize` whose texture comes later; checks and adds the sprites.
    static Result<std::shared_ptr<SpriteAtlas>> MakeSized(std::string name, vec2 pictureSize,
                                                          std::vector<SpriteDef> defs);
    std::string name;
    vec2 size{0};
    // Until the first decode the PNG file's bytes; the texture then, or the decode's error.
    mutable std::string encoded;
    mutable std::unique_ptr<Texture> texture;
    mutable std::string decodeError;
    mutable bool decodeErrorLogged = false;
    std::vector<std::unique_ptr<Sprite>> sprites;
};

/// Atlas fields are written in files as asset names ("ui/icons").
template <>
struct FieldTraits<std::shared_ptr<SpriteAtlas>> {
    static FieldType Make() { return CustomFieldType<std::shared_ptr<SpriteAtlas>>("SpriteAtlas"); }
};

}  // namespace platform
