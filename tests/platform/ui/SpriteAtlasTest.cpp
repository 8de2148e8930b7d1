#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A content folder of its own, put back to the build's afterwards.
class SpriteAtlasTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override {
        original = AssetDatabase::Root();
        root = fs::temp_directory_path() / ("limber-ui-sprites-" + std::to_string(::getpid()));
        fs::create_directories(root / "ui");
        Texture picture(8, 4, std::vector<Color32>(32, Color32(10, 20, 30, 255)));
        ASSERT_TRUE(picture.SavePng((root / "ui/icons.png").string()));
        ASSERT_TRUE(picture.SavePng((root / "ui/plain.png").string()));
        ASSERT_TRUE(picture.SavePng((root / "ui/bad.png").string()));
        Write("ui/icons.json", R"({ "sprites": [ { "name": "a", "rect": [0, 0, 4, 4] },
                                                 { "name": "b", "rect": [4, 1, 4, 3], "pivot": [0, 1] } ] })");
        Write("ui/bad.json", R"({ "sprites": [ { "name": "wide", "rect": [0, 0, 9, 4] } ] })");
        AssetDatabase::SetRoot(root);
    }
    void TearDown() override {
        AssetDatabase::SetRoot(original);
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    fs::path original, root;
};

TEST_F(SpriteAtlasTest, SpritesByNameFromAPictureAndItsList) {
    auto b = AssetDatabase::Load<Sprite>("ui/icons#b");
    ASSERT_TRUE(b) << b.ErrorMessage();
    // The list counts rows from the top; sprites keep them from the bottom like texture coordinates.
    EXPECT_EQ(b.Value()->PixelRect(), (Rect{{4, 0}, {4, 3}}));
    EXPECT_EQ(b.Value()->Pivot(), vec2(0, 1));
    EXPECT_EQ(b.Value()->UVRect(), (Rect{{0.5f, 0}, {0.5f, 0.75f}}));
    ASSERT_NE(b.Value()->GetTexture(), nullptr);
    EXPECT_EQ(b.Value()->Atlas().SpriteCount(), 2);

    auto plain = AssetDatabase::Load<Sprite>("ui/plain");
    ASSERT_TRUE(plain) << plain.ErrorMessage();
    EXPECT_EQ(plain.Value()->Name(), "plain");
    EXPECT_EQ(plain.Value()->PixelRect().size, vec2(8, 4));

    struct Bad {
        const char* name;
        const char* message;
    } bad[] = {
        {"ui/icons", "several sprites"},
        {"ui/icons#zz", "no sprite \"zz\""},
        {"ui/bad", "does not lie inside the picture"},
        {"ui/missing", "missing.png"},
        {"../outside", ""},
    };
    for (const Bad& c : bad) {
        auto r = AssetDatabase::Load<Sprite>(c.name);
        ASSERT_FALSE(r) << c.name;
        EXPECT_NE(r.ErrorMessage().find(c.message), std::string::npos) << c.name << ": " << r.ErrorMessage();
    }
}

TEST_F(SpriteAtlasTest, ContentFilesNameSpritesAndFonts) {
    Write("scene.json", R"([ { "name": "Canvas", "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "Icon", "components": [ { "type": "Image", "sprite": "ui/icons#a" } ] },
                      { "name": "Label", "components": [ { "type": "Text", "font": "DejaVuSans", "fontStyle": "Bold",
                                                           "alignment": "LowerRight" } ] } ] } ])");
    auto loaded = ContentLoader::LoadScene(scene, "scene");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    auto* image = scene.Find("Canvas/Icon")->GetComponent<Image>();
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Name(), "a");
    auto* text = scene.Find("Canvas/Label")->GetComponent<Text>();
    EXPECT_EQ(text->GetFont(), Font::Default().get());
    EXPECT_EQ(text->GetFontStyle(), FontStyle::Bold);
    EXPECT_EQ(text->Alignment(), TextAnchor::LowerRight);

    Write("broken.json",
          R"([ { "name": "X", "components": [ { "type": "Image", "sprite": "ui/icons#nope" } ] } ])");
    auto broken = ContentLoader::LoadScene(scene, "broken");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.ErrorMessage().find("no sprite \"nope\""), std::string::npos) << broken.ErrorMessage();
}

}  // namespace
