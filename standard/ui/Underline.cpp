#include "standard/ui/Underline.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace standard {

using platform::UIVertex;
using platform::vec2;
using platform::vec3;

std::vector<UIVertex> Underline::verts;
std::array<UIVertex, 4> Underline::data;

namespace {
constexpr char32_t kUnderlineChar = 42;  // '*': its middle is solid in ordinary fonts
}

void Underline::OnCreate() {
    text = GetComponent<platform::Text>();
    if (!text || !text->GetFont()) {
        GetScene().Destroy(*this);
        platform::LogWarning("Text.font is null");
        return;
    }
    materialToken = text->RegisterDirtyMaterialCallback([this] { OnFontMaterialChanged(); });
    text->GetFont()->RequestCharactersInTexture("*", text->FontSize(), text->GetFontStyle());
}

void Underline::OnDestroy() {
    // A text removed before this effect is gone already (and its notification with it).
    if (text && materialToken && GetComponent<platform::Text>() == text)
        text->UnregisterDirtyMaterialCallback(materialToken);
    materialToken = 0;
}

void Underline::OnFontMaterialChanged() {
    if (text && text->GetFont())
        text->GetFont()->RequestCharactersInTexture("*", text->FontSize(), text->GetFontStyle());
}

vec2 Underline::GetUnderlineCharUV() {
    platform::CharacterInfo info;
    if (text && text->GetFont() &&
        text->GetFont()->GetCharacterInfo(kUnderlineChar, info, text->FontSize(), text->GetFontStyle()))
        return (info.uvBottomLeft + info.uvBottomRight + info.uvTopLeft + info.uvTopRight) / 4.0f;
    platform::LogWarning("GetCharacterInfo failed");
    return vec2(0);
}

void Underline::ModifyMesh(platform::UIMeshBuilder& mesh) {
    if (!IsActiveAndEnabled() || mesh.CurrentVertCount() <= 2) return;
    verts.reserve(std::size_t(mesh.CurrentIndexCount()) + 6);
    mesh.GetUIVertexStream(verts);

    // Each glyph quad holds 4 mesh vertices and 6 stream entries: this is the last quad's bottom-right.
    int lastIndex = int(2 * verts.size() / 3) - 2;
    // Meshes that are not glyph quads (a lone triangle, or another effect rewrote them) lack one of the
    // two corners: leave them.
    if (mesh.CurrentVertCount() < 4 || lastIndex < 0 || lastIndex >= mesh.CurrentVertCount()) return;
    UIVertex first, last;
    mesh.PopulateUIVertex(first, 3);  // bottom-left of the first glyph quad
    mesh.PopulateUIVertex(last, lastIndex);

    float x1 = first.position.x, x2 = last.position.x;
    float y = (first.position.y + last.position.y) / 2;
    float top = y - LineOffset, bottom = y - LineOffset - LineThickness;
    vec3 corners[4] = {{x1, top, 0}, {x2, top, 0}, {x2, bottom, 0}, {x1, bottom, 0}};
    platform::Color32 color(UnderlineColor);
    vec2 uv = GetUnderlineCharUV();
    for (int i = 0; i < 4; ++i) {
        data[std::size_t(i)] = last;
        data[std::size_t(i)].position = corners[i];
        data[std::size_t(i)].color = color;
        data[std::size_t(i)].uv0 = uv;
    }
    mesh.AddUIVertexQuad(data);
}

}  // namespace standard

REGISTER_COMPONENT(standard::Underline, MeshEffect)
