/*
 * Checks how sprites, fonts and camera textures are found by name in a content folder, and how bad
 * content is refused. The fixture writes small pictures and JSON lists to a temporary folder and
 * makes it the AssetDatabase root. Tests then load through AssetDatabase or ContentLoader and
 * compare either the objects or the error text. The root is shared state, so it has to be restored
 * after each test. The SpriteListTest cases need no folder, because they hand list text and a
 * picture size straight to the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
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
        // Kept before anything here can fail: GoogleTest runs TearDown even after a fatal failure
        // in SetUp, and TearDown puts this root back.
        original = AssetDatabase::Root();
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("limber-ui-sprites-" + std::to_string(::getpid()));
        fs::create_directories(root / "ui");
        // 8 x 4 pixels make the 32 colours, and the later rectangle, texture coordinate and pixel
        // count checks build on that size.
        Texture picture(8, 4, std::vector<Color32>(32, Color32(10, 20, 30, 255)));
        ASSERT_TRUE(picture.SavePng((root / "ui/icons.png").string()));
        ASSERT_TRUE(picture.SavePng((root / "ui/plain.png").string()));
        ASSERT_TRUE(picture.SavePng((root / "ui/bad.png").string()));
        Write("ui/icons.json", R"({ "sprites": [ { "name": "a", "rect": [0, 0, 4, 4] },
                                                 { "name": "b", "rect": [4, 1, 4, 3], "pivot": [0, 1] } ] })");
        // One pixel too wide for the 8-pixel picture.
        Write("ui/bad.json", R"({ "sprites": [ { "name": "wide", "rect": [0, 0, 9, 4] } ] })");
        AssetDatabase::SetRoot(root);
    }
    void TearDown() override {
        AssetDatabase::SetRoot(original);
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it. The folder in the name must already exist.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    fs::path original, root;
};

TEST_F(SpriteAtlasTest, SpritesByNameFromAPictureAndItsList) {
    auto b = AssetDatabase::Load<Sprite>("ui/icons#b");
    ASSERT_TRUE(b) << b.ErrorMessage();
    // The list counts rows from the top; sprites keep them from the bottom like texture coordinates.
    EXPECT_EQ(b.Value()->PixelRect(), (Rect{{4, 0}, {4, 3}}));
    EXPECT_EQ(b.Value()->Pivot(), vec2(0, 1));
    // Pixels divided by the picture size: 4 / 8 = 0.5 across and 3 / 4 = 0.75 up.
    EXPECT_EQ(b.Value()->UVRect(), (Rect{{0.5f, 0}, {0.5f, 0.75f}}));
    ASSERT_NE(b.Value()->GetTexture(), nullptr);
    EXPECT_EQ(b.Value()->Atlas().SpriteCount(), 2);

    // A picture without a list is one sprite that covers it whole and takes the file's name.
    auto plain = AssetDatabase::Load<Sprite>("ui/plain");
    ASSERT_TRUE(plain) << plain.ErrorMessage();
    EXPECT_EQ(plain.Value()->Name(), "plain");
    EXPECT_EQ(plain.Value()->PixelRect().size, vec2(8, 4));

    // A picture whose list holds several sprites cannot be loaded by its bare name; the part after
    // "#" has to choose one.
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

// Loading reads a picture's header; its pixels are decoded when first drawn, and corrupt pixel data is
// reported then, once, and drawn as no picture.
TEST_F(SpriteAtlasTest, PixelsAreDecodedAtFirstUseAndCorruptDataIsReportedThen) {
    std::string png;
    {
        std::ifstream in(root / "ui/plain.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    std::string cut = png;
    // In a PNG the chunk data follows the four letters "IDAT" and starts with a two-byte zlib
    // header, so inverting eight bytes from offset 6 damages the compressed pixels. The picture
    // header comes earlier and stays whole, which lets the load below succeed.
    for (std::size_t i = idat + 6; i < idat + 14 && i < cut.size(); ++i) cut[i] = char(~cut[i]);
    std::ofstream(root / "ui/cut.png", std::ios::binary) << cut;

    // The counter covers the whole process, so only its change from here means anything.
    std::size_t before = Texture::DecodedPixelsInUse();
    auto plain = AssetDatabase::Load<SpriteAtlas>("ui/plain");
    ASSERT_TRUE(plain) << plain.ErrorMessage();
    // The size is known from the header, while the unchanged counter on the next line shows that
    // no pixels were decoded for it.
    EXPECT_EQ(plain.Value()->TextureSize(), vec2(8, 4));
    EXPECT_EQ(Texture::DecodedPixelsInUse(), before);
    const Texture* texture = plain.Value()->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPixel(7, 3), Color32(10, 20, 30, 255));
    // 8 x 4 = 32 pixels are now counted.
    EXPECT_EQ(Texture::DecodedPixelsInUse(), before + 32);
    // Asking again returns the same texture object.
    EXPECT_EQ(plain.Value()->GetTexture(), texture);

    auto corrupt = AssetDatabase::Load<Sprite>("ui/cut");
    ASSERT_TRUE(corrupt) << corrupt.ErrorMessage();
    // The capture starts after the load, so its lines come from the two GetTexture calls below.
    // Both return null, but only one line may be logged.
    LogCapture log;
    EXPECT_EQ(corrupt.Value()->GetTexture(), nullptr);
    EXPECT_EQ(corrupt.Value()->GetTexture(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check. The decoder's own wording after the bracket is left open.
    EXPECT_EQ(log.Lines()[0].rfind("ui/cut.png: cannot decode PNG (", 0), 0u) << log.Lines()[0];
    // LoadTexture hands the reason to the caller as an error, where GetTexture gives only null.
    Result<Texture*> reason = corrupt.Value()->Atlas().LoadTexture();
    ASSERT_FALSE(reason);
    EXPECT_EQ(reason.ErrorMessage().rfind("ui/cut.png: cannot decode PNG (", 0), 0u) << reason.ErrorMessage();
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
    // The test writes no font file into its folder, yet the name resolves to the very object that
    // Font::Default returns.
    EXPECT_EQ(text->GetFont(), Font::Default().get());
    EXPECT_EQ(text->GetFontStyle(), FontStyle::Bold);
    EXPECT_EQ(text->Alignment(), TextAnchor::LowerRight);

    // An unknown sprite name fails the whole load and does not leave an image without a picture.
    Write("broken.json",
          R"([ { "name": "X", "components": [ { "type": "Image", "sprite": "ui/icons#nope" } ] } ])");
    auto broken = ContentLoader::LoadScene(scene, "broken");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.ErrorMessage().find("no sprite \"nope\""), std::string::npos) << broken.ErrorMessage();
}

TEST_F(SpriteAtlasTest, PicturesFontsAndListsThatAreNotFilesAreRefusedByName) {
    fs::create_directories(root / "ui/folder.png");
    fs::create_directories(root / "ui/folder.ttf");
    // The picture listed.png is good, but its list is a directory. That must be an error and not
    // count as having no list, which would turn the picture into a single sprite.
    fs::create_directories(root / "ui/listed.json");
    fs::copy_file(root / "ui/plain.png", root / "ui/listed.png");
    // Placed beside the content folder, so the link created below leads out of it.
    fs::path outside = root.parent_path() / ("limber-ui-outside-" + std::to_string(::getpid()) + ".ttf");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", outside,
                  fs::copy_options::overwrite_existing);
    fs::create_symlink(outside, root / "ui/linked.ttf");
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"("type": "Image", "sprite": "ui/folder")", "ui/folder.png: is a directory, not a file"},
        {R"("type": "Text", "font": "ui/folder")", "ui/folder.ttf: is a directory, not a file"},
        {R"("type": "Image", "sprite": "ui/listed")", "ui/listed.json: is a directory, not a file"},
        {R"("type": "Text", "font": "ui/linked")", "ui/linked.ttf: leads outside the content folder"},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same file and loads it under the same name, so the loader has
        // to read the new text to give the message expected for that case.
        Write("scene.json", std::string(R"([ { "name": "X", "components": [ { )") + c.component + " } ] } ]");
        auto loaded = ContentLoader::LoadScene(scene, "scene");
        ASSERT_FALSE(loaded) << c.component;
        EXPECT_NE(loaded.ErrorMessage().find(c.message), std::string::npos) << loaded.ErrorMessage();
    }
    // TearDown removes the content folder and the link in it, but not the file the link points to.
    fs::remove(outside);
}

TEST_F(SpriteAtlasTest, ARawImageShowsTheRenderTextureOfTheCameraItNames) {
    Write("preview.json", R"({ "name": "Root", "children": [
        { "name": "Preview", "components": [ { "type": "Camera", "targetTextureWidth": 64,
                                               "targetTextureHeight": 32 } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Image", "components": [ { "type": "RawImage", "cameraTexture": "@Preview:Camera" } ] } ] } ] })");
    auto made = AssetDatabase::LoadTemplate("preview");
    ASSERT_TRUE(made) << made.ErrorMessage();
    Node& copy = Instantiate(*made.Value(), scene);
    // Paths are looked up from the copy's root node, so these are the copied objects and not the
    // template's.
    auto* camera = copy.Find("Preview")->GetComponent<Camera>();
    auto* image = copy.Find("Canvas/Image")->GetComponent<RawImage>();
    // The copy shows the copied camera's picture, made when that camera was created.
    EXPECT_EQ(image->cameraTexture, camera);
    ASSERT_NE(camera->targetTexture, nullptr);
    EXPECT_EQ(image->GetTexture(), camera->targetTexture);
    EXPECT_EQ(image->GetTexture()->Width(), 64);
    // A texture set by code takes over.
    Texture other(2, 2, {});
    image->SetTexture(&other);
    EXPECT_EQ(image->MainTexture(), &other);
    // Null hands the choice back to the camera. It also leaves the image without a pointer to the
    // local texture, which goes away when the test ends.
    image->SetTexture(nullptr);
    EXPECT_EQ(image->MainTexture(), camera->targetTexture);
}

TEST(SpriteListTest, NumbersOutOfRangeAreRefusedBeforeUse) {
    const vec2 picture(8, 4);
    // The rectangles are judged against the 8 x 4 picture: [7, 0, 2, 2] fails because 7 + 2 = 9.
    // The 1e300 entries are valid JSON numbers but far outside the range of an int or float, so
    // the check has to come before a conversion.
    struct Case {
        const char* list;
        const char* message;
    } cases[] = {
        {R"({"sprites": [{"name": "a", "rect": [1e300, 0, 1, 1]}]})", "does not lie inside the picture"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 1e300, 1]}]})", "does not lie inside the picture"},
        {R"({"sprites": [{"name": "a", "rect": [-1, 0, 2, 2]}]})", "does not lie inside the picture"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 0, 2]}]})", "does not lie inside the picture"},
        {R"({"sprites": [{"name": "a", "rect": [7, 0, 2, 2]}]})", "does not lie inside the picture"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1], "pivot": [1e300, 0]}]})", "expected \"pivot\""},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1], "pivot": [0, -101]}]})", "expected \"pivot\""},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 1, "1"]}]})", "expected \"rect\""},
        {R"({"sprites": [{"name": "", "rect": [0, 0, 1, 1]}]})", "expected a \"name\""},
        {R"({"sprites": [[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]})",
         "expected {\"sprites\": [...]}"},
        {"[1, 2]", "expected {\"sprites\": [...]}"},
    };
    for (const Case& c : cases) {
        auto parsed = SpriteAtlas::ParseList("ui/x.json", c.list, picture);
        ASSERT_FALSE(parsed) << c.list;
        EXPECT_NE(parsed.ErrorMessage().find(c.message), std::string::npos)
            << c.list << ": " << parsed.ErrorMessage();
        // Messages start with the list's name, so the faulty file can be found from the error
        // alone.
        EXPECT_EQ(parsed.ErrorMessage().rfind("ui/x.json: ", 0), 0u) << parsed.ErrorMessage();
    }
    // One character over the longest name allowed.
    std::string longName(SpriteAtlas::kMaxNameLength + 1, 'n');
    EXPECT_FALSE(SpriteAtlas::ParseList(
        "x", R"({"sprites": [{"name": ")" + longName + R"(", "rect": [0, 0, 1, 1]}]})", picture));
    // The edges themselves are fine.
    auto edge = SpriteAtlas::ParseList(
        "x", R"({"sprites": [{"name": "all", "rect": [0, 0, 8, 4], "pivot": [-100, 100]}]})", picture);
    ASSERT_TRUE(edge) << edge.ErrorMessage();
    // A full-height rectangle is the same counted from the top or from the bottom: 4 - (0 + 4) =
    // 0.
    EXPECT_EQ(edge.Value()[0].rect, (Rect{{0, 0}, {8, 4}}));
    EXPECT_EQ(edge.Value()[0].pivot, vec2(-100, 100));
}

TEST(SpriteListTest, AHugeOrRepeatingListIsRefusedWhole) {
    // 200,000 entries: a parser that rescans the list per entry would not finish in any test's time.
    std::string many = R"({"sprites": [)";
    for (int i = 0; i < 200000; ++i) many += "{},";
    // The closing entry brings the count to 200,001. The entries are empty, yet the error is about
    // their number, so the limit is checked before a missing name is reported.
    many += "{}]}";
    auto parsed = SpriteAtlas::ParseList("ui/x.json", many, vec2(8, 4));
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.ErrorMessage().find("200001 sprites, more than the 4096 allowed"), std::string::npos)
        << parsed.ErrorMessage();
    // The first rectangle would fit the picture and the second would not. Refusing the repeated
    // key means neither is picked silently, and the message gives the path to it.
    auto repeated = SpriteAtlas::ParseList(
        "ui/x.json", R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1], "rect": [0, 0, 9, 9]}]})",
        vec2(8, 4));
    ASSERT_FALSE(repeated);
    EXPECT_NE(repeated.ErrorMessage().find("duplicate key \"rect\" at sprites[0].rect"), std::string::npos)
        << repeated.ErrorMessage();
}

}  // namespace
