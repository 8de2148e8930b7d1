#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "standard/ui/Underline.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;
using limber::testing::EngineFixture;
using standard::Underline;

class UnderlineTest : public EngineFixture {
protected:
    void SetUp() override { ASSERT_NE(Font::Default(), nullptr); }

    Text& MakeText(const std::string& s) {
        Node& canvasNode = scene.CreateNode("Canvas");
        canvasNode.AddComponent<Canvas>();
        Node& node = scene.CreateNode("Label", &canvasNode);
        node.AddComponent<RectTransform>().SetSizeDelta({300, 100});
        Text& text = node.AddComponent<Text>();
        text.SetText(s);
        return text;
    }
    // A mesh of glyph-like quads whose bottoms lie at `bottom`.
    static void AddQuad(UIMeshBuilder& mesh, float x0, float x1, float bottom) {
        UIVertex q[4];
        q[0].position = {x0, bottom + 10, 0};
        q[1].position = {x1, bottom + 10, 0};
        q[2].position = {x1, bottom, 0};
        q[3].position = {x0, bottom, 0};
        for (UIVertex& v : q) v.uv0 = {0.5f, 0.5f};
        mesh.AddUIVertexQuad(q);
    }
};

TEST_F(UnderlineTest, AppendsOneQuadUnderTheFirstToLastGlyph) {
    Text& text = MakeText("Hello world");
    int plain = text.GetMesh().CurrentVertCount();
    auto& underline = text.GetNode().AddComponent<Underline>();
    underline.UnderlineColor = Color(1, 0, 0, 1);
    text.SetVerticesDirty();
    const UIMeshBuilder& mesh = text.GetMesh();
    ASSERT_EQ(mesh.CurrentVertCount(), plain + 4);
    const auto& v = mesh.Vertices();
    const UIVertex& firstBottomLeft = v[3];
    const UIVertex& lastBottomRight = v[std::size_t(plain - 2)];
    float y = (firstBottomLeft.position.y + lastBottomRight.position.y) / 2;
    EXPECT_EQ(v[std::size_t(plain)].position, vec3(firstBottomLeft.position.x, y - 1, 0));
    EXPECT_EQ(v[std::size_t(plain + 1)].position, vec3(lastBottomRight.position.x, y - 1, 0));
    EXPECT_EQ(v[std::size_t(plain + 2)].position, vec3(lastBottomRight.position.x, y - 3, 0));
    EXPECT_EQ(v[std::size_t(plain + 3)].position, vec3(firstBottomLeft.position.x, y - 3, 0));
    EXPECT_EQ(v[std::size_t(plain)].color, Color32(255, 0, 0, 255));
    // Textured from the middle of the asterisk, which the effect put into the font texture.
    CharacterInfo star;
    ASSERT_TRUE(text.GetFont()->GetCharacterInfo('*', star, text.FontSize()));
    vec2 mid = (star.uvBottomLeft + star.uvBottomRight + star.uvTopLeft + star.uvTopRight) / 4.0f;
    EXPECT_EQ(v[std::size_t(plain)].uv0, mid);
    EXPECT_EQ(mesh.CurrentIndexCount(), (plain + 4) / 4 * 6);
}

TEST_F(UnderlineTest, EdgeCasesOfTheMesh) {
    Text& text = MakeText("");
    auto& underline = text.GetNode().AddComponent<Underline>();
    EXPECT_EQ(text.GetMesh().CurrentVertCount(), 0);  // an empty text gets no underline

    // Baseline at y = -10 with offset 1 and thickness 2: the quad spans y = -11 to -13.
    UIMeshBuilder mesh;
    AddQuad(mesh, 0, 8, -10);
    AddQuad(mesh, 10, 20, -10);
    underline.ModifyMesh(mesh);
    ASSERT_EQ(mesh.CurrentVertCount(), 12);
    EXPECT_EQ(mesh.Vertices()[8].position, vec3(0, -11, 0));
    EXPECT_EQ(mesh.Vertices()[9].position, vec3(20, -11, 0));
    EXPECT_EQ(mesh.Vertices()[10].position, vec3(20, -13, 0));
    EXPECT_EQ(mesh.Vertices()[11].position, vec3(0, -13, 0));

    // Two vertices are too few; three (a lone triangle) have no bottom-left corner at vertex 3.
    for (int count : {2, 3}) {
        UIMeshBuilder tiny;
        for (int i = 0; i < count; ++i) tiny.AddVert({float(i), 0, 0}, Color32(), {0, 0});
        if (count == 3) tiny.AddTriangle(0, 1, 2);
        underline.ModifyMesh(tiny);
        EXPECT_EQ(tiny.CurrentVertCount(), count);
    }

    // A disabled effect adds nothing.
    underline.SetEnabled(false);
    UIMeshBuilder again;
    AddQuad(again, 0, 8, -10);
    underline.ModifyMesh(again);
    EXPECT_EQ(again.CurrentVertCount(), 4);
}

TEST_F(UnderlineTest, MissingGlyphTexturesFromTheOrigin) {
    Text& text = MakeText("Hi");
    auto& underline = text.GetNode().AddComponent<Underline>();
    // The asterisk was asked for at the size the text had when the effect was created only.
    text.SetFontSize(61);
    LogCapture log;
    UIMeshBuilder mesh;
    AddQuad(mesh, 0, 8, -10);
    underline.ModifyMesh(mesh);
    ASSERT_EQ(mesh.CurrentVertCount(), 8);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(mesh.Vertices()[std::size_t(i)].uv0, vec2(0, 0));
    EXPECT_TRUE(log.Contains("GetCharacterInfo failed"));
    // After the font's texture changes the effect asks again, at the current size.
    underline.OnFontMaterialChanged();
    log.Clear();
    EXPECT_NE(underline.GetUnderlineCharUV(), vec2(0, 0));
    EXPECT_FALSE(log.Contains("GetCharacterInfo failed"));
}

TEST_F(UnderlineTest, TextWithoutFontLosesTheEffect) {
    Text& text = MakeText("Hi");
    text.SetFont(nullptr);
    LogCapture log;
    text.GetNode().AddComponent<Underline>();
    EXPECT_TRUE(log.Contains("Text.font is null"));
    Step();
    EXPECT_EQ(text.GetComponent<Underline>(), nullptr);
}

TEST_F(UnderlineTest, FollowsTheTextsMaterialChangedNotification) {
    Text& text = MakeText("Hi");
    text.GetNode().AddComponent<Underline>();
    Font& font = *text.GetFont();
    // Fill the shared font's atlas until it grows: every text is told, and the effect puts "*" back.
    int rebuilt = 0;
    ActionToken token = text.RegisterDirtyMaterialCallback([&] { ++rebuilt; });
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int size = 150; size < 400 && rebuilt == 0; size += 7)
        font.RequestCharactersInTexture(alphabet, size);
    text.UnregisterDirtyMaterialCallback(token);
    ASSERT_GE(rebuilt, 1);
    CharacterInfo star;
    EXPECT_TRUE(font.GetCharacterInfo('*', star, text.FontSize()));
}

}  // namespace
