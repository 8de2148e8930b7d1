/*
 * Draws a single quad with a texture that is borrowed, owned by the image, or read from a camera's
 * target. `texture` selects what is shown, while `ownedTexture` only keeps it alive; the owning
 * setter passes through the plain one.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

const Texture* RawImage::GetTexture() const {
    if (texture) return texture;
    // Read each time: the camera makes its target when created, which may be after this image loaded.
    return cameraTexture ? cameraTexture->targetTexture : nullptr;
}

RawImage::RawImage() = default;

RawImage::~RawImage() = default;

void RawImage::SetTexture(const Texture* value) {
    if (texture == value) return;
    texture = value;
    SetMaterialDirty();
    // The comparison spares the owned texture when it is the very one being shown, as when the
    // owning setter calls in.
    if (ownedTexture && ownedTexture.get() != value) ownedTexture.reset();
}

void RawImage::SetTexture(std::unique_ptr<Texture> value) {
    const Texture* shown = value.get();
    // Holds the old texture until this function returns, after `texture` has stopped pointing at
    // it.
    std::unique_ptr<Texture> previous = std::move(ownedTexture);
    ownedTexture = std::move(value);
    texture = nullptr;  // so the plain setter sees a change
    SetTexture(shown);
}

void RawImage::SetUVRect(vec4 value) {
    uvRect = value;
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(UIMeshBuilder& mesh, const Rect& rect) {
    Color32 c(color);
    vec2 lo = rect.min, hi = rect.Max();
    // z and w are a size, not a corner: {0.5, 0, 0.5, 1} shows the right half.
    vec2 uvLo(uvRect.x, uvRect.y), uvHi(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    mesh.AddVert({lo.x, lo.y, 0}, c, {uvLo.x, uvLo.y});
    mesh.AddVert({lo.x, hi.y, 0}, c, {uvLo.x, uvHi.y});
    mesh.AddVert({hi.x, hi.y, 0}, c, {uvHi.x, uvHi.y});
    mesh.AddVert({hi.x, lo.y, 0}, c, {uvHi.x, uvLo.y});
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 3, 0);
}

}  // namespace platform

REGISTER_COMPONENT(platform::RawImage, Graphic)
