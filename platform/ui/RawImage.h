// A graphic that shows any texture (a loaded picture, a camera's render texture) over its rectangle.
#pragma once

#include "platform/ui/Graphic.h"

namespace platform {

class RawImage : public Graphic {
public:
    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("uvRect", uvRect);
    }

    const Texture* GetTexture() const { return texture; }
    /// Not owned; must outlive the image or be cleared first. Null draws plain colour.
    void SetTexture(const Texture* value);
    /// Part of the texture shown: x, y, width, height in texture coordinates.
    vec4 UVRect() const { return uvRect; }
    void SetUVRect(vec4 value);

    const Texture* MainTexture() const override { return texture; }

protected:
    void OnPopulateMesh(UIMeshBuilder& mesh, const Rect& rect) override;

private:
    const Texture* texture = nullptr;
    vec4 uvRect{0, 0, 1, 1};
};

}  // namespace platform
