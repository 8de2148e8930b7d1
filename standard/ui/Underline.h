// A mesh effect on a UI text: every rebuild of the text's mesh appends one filled rectangle under the
// text, textured with the middle of the font's asterisk glyph so it shares the text's texture and draw.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Color.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIVertex.h"

namespace standard {

class Underline : public platform::MeshEffect {
public:
    template <class V>
    void Fields(V& v) {
        v("UnderlineColor", UnderlineColor);
        v("LineOffset", LineOffset);
        v("LineThickness", LineThickness);
    }

    /// Scratch shared by all underlines, reused at every rebuild.
    static std::vector<platform::UIVertex> verts;
    /// The four corners of the quad being added.
    static std::array<platform::UIVertex, 4> data;

    platform::Text* text = nullptr;
    /// Vertex colour of the underline.
    platform::Color UnderlineColor = platform::Color::Black();
    /// Gap between the text's bottom line and the top of the underline, text units.
    float LineOffset = 1;
    /// Height of the underline, text units.
    float LineThickness = 2;

    /// Puts "*" into the font texture again (a texture rebuild may have dropped it).
    void OnFontMaterialChanged();
    /// Mean of the asterisk glyph's four texture corners; (0, 0) with a warning when it is not there.
    platform::vec2 GetUnderlineCharUV();
    void ModifyMesh(platform::UIMeshBuilder& mesh) override;

    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::ActionToken materialToken = 0;
};

}  // namespace standard
