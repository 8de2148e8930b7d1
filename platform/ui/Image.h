// A graphic that shows a sprite (or plain colour) over its rectangle, whole or partly filled.
#pragma once

#include <memory>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

enum class ImageType { Simple, Filled };
ENUM_NAMES(ImageType, "Simple", "Filled")
/// Horizontal: from the left (origin 0) or right (1). Vertical: from the bottom (0) or top (1).
/// Radial360: around the centre, starting at the bottom (0), right (1), top (2) or left (3).
enum class FillMethod { Horizontal, Vertical, Radial360 };
ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial360")

class Image : public Graphic {
public:
    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", sprite);
        v("imageType", type);  // "type" names the component in files
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("fillAmount", fillAmount);
    }

    const Sprite* GetSprite() const { return sprite.get(); }
    void SetSprite(std::shared_ptr<Sprite> value);
    ImageType Type() const { return type; }
    void SetType(ImageType value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    /// 0..3, see FillMethod.
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value);
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value);
    /// Shown fraction of a filled image, 0..1.
    float FillAmount() const { return fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float value);
    /// Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    const Texture* MainTexture() const override;
    void OnValidate() override;

protected:
    void OnPopulateMesh(UIMeshBuilder& mesh, const Rect& rect) override;

private:
    void PopulateRadial(UIMeshBuilder& mesh, const Rect& rect, const Rect& uv, Color32 c) const;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
};

}  // namespace platform
