/*
 * Answers a sprite's texture questions through an atlas pointer it does not own.
 */
#include "platform/ui/Sprite.h"

#include "platform/ui/SpriteAtlas.h"

namespace platform {

Sprite::Sprite(std::string name, const SpriteAtlas& atlas, Rect pixelRect, vec2 pivot)
    : name(std::move(name)), atlas(&atlas), pixelRect(pixelRect), pivot(pivot) {}

Rect Sprite::UVRect() const {
    // At least 1, so a zero-sized picture cannot divide by zero.
    vec2 size = glm::max(atlas->TextureSize(), vec2(1));
    return {pixelRect.min / size, pixelRect.size / size};
}

const Texture* Sprite::GetTexture() const {
    return atlas->GetTexture();
}

}  // namespace platform
