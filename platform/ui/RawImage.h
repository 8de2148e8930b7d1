// A graphic that shows any texture (a loaded picture, a camera's render texture) over its rectangle.
// In content files, `cameraTexture` names a camera whose render texture is shown ("@Preview:Camera").
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"

namespace platform {

class Camera;

class RawImage : public Graphic {
public:
    RawImage();
    ~RawImage() override;

    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("uvRect", uvRect);
        v("cameraTexture", cameraTexture);
    }

    /// A camera whose render texture is shown while no texture is set; not owned. A camera without a
    /// target (or not yet created) draws plain colour.
    Camera* cameraTexture = nullptr;

    /// The texture set, or else the render texture of `cameraTexture`; null when neither.
    const Texture* GetTexture() const;
    /// Not owned; must outlive the image or be cleared first. Null shows `cameraTexture`'s target, or
    /// plain colour. A texture the image owned (below) is freed.
    void SetTexture(const Texture* value);
    /// Shows `value` and keeps it (a picture loaded for this image alone): freed when another texture is
    /// set or the image goes away.
    void SetTexture(std::unique_ptr<Texture> value);
    /// Part of the texture shown: x, y, width, height in texture coordinates.
    vec4 UVRect() const { return uvRect; }
    void SetUVRect(vec4 value);

    const Texture* MainTexture() const override { return GetTexture(); }

protected:
    void OnPopulateMesh(UIMeshBuilder& mesh, const Rect& rect) override;

private:
    const Texture* texture = nullptr;
    std::unique_ptr<Texture> ownedTexture;  // run-time state, never copied
    vec4 uvRect{0, 0, 1, 1};
};

}  // namespace platform
