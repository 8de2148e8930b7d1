// A named region of a texture: a whole PNG under content/, or one cell of a sprite atlas.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Rect.h"

namespace platform {

class SpriteAtlas;
class Texture;

class Sprite {
public:
    Sprite(std::string name, const SpriteAtlas& atlas, Rect pixelRect, vec2 pivot = vec2(0.5f));

    const std::string& Name() const { return name; }
    /// Region in the atlas image, pixels from its lower-left corner.
    const Rect& PixelRect() const { return pixelRect; }
    /// Pivot as a fraction of the region.
    vec2 Pivot() const { return pivot; }
    /// Region as texture coordinates (0..1, origin lower-left).
    Rect UVRect() const;
    /// The atlas's texture, decoded on first use; null when it cannot be decoded.
    const Texture* GetTexture() const;
    const SpriteAtlas& Atlas() const { return *atlas; }

private:
    std::string name;
    const SpriteAtlas* atlas;
    Rect pixelRect;
    vec2 pivot;
};

/// Sprite fields are written in files as asset names: "ui/button" or "ui/icons#03" (atlas#sprite).
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
    static FieldType Make() { return CustomFieldType<std::shared_ptr<Sprite>>("Sprite"); }
};

}  // namespace platform
