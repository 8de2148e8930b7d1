/*
 * Checks text from font file to mesh: Font loads and rasterises glyphs into an atlas, and Text
 * turns them into quads laid out in its rectangle. The TextTest cases change a property, ask for
 * the mesh again and measure its vertices, so they depend on GetMesh reflecting the latest
 * settings. The atlas is shared by a font's users and can grow, which makes old texture
 * coordinates stale; one test follows a text through that while disabled and enabled. The FontTest
 * cases use Font without a scene and cover glyph requests, atlas growth, damaged files and the
 * bold fallback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/CheckedFile.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using namespace platform;
using limber::testing::UiFixture;

constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextTest : public UiFixture {
protected:
    // Without the installed font the tests here would fail with misleading layout errors, so this
    // stops them first with a clear message.
    void SetUp() override { ASSERT_NE(Font::Default(), nullptr) << "DejaVu Sans must be installed"; }

    // The rectangle is centred on the canvas with a central pivot, and mesh positions are relative
    // to that pivot: a width of 300 runs from x = -150 to 150. Each call makes a canvas of its
    // own.
    Text& MakeText(const std::string& s, vec2 size, TextAnchor alignment = TextAnchor::UpperLeft) {
        Canvas& canvas = MakeCanvas();
        RectTransform& rt =
            MakeRect(canvas.GetNode(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        Text& text = rt.GetNode().AddComponent<Text>();
        text.SetText(s);
        text.SetAlignment(alignment);
        return text;
    }
    struct Bounds {
        // Starts inside out, so the first vertex replaces both corners. A mesh without vertices
        // leaves it that way.
        vec2 lo{1e9f}, hi{-1e9f};
    };
    static Bounds MeshBounds(const UIMeshBuilder& mesh) {
        Bounds b;
        for (const UIVertex& v : mesh.Vertices()) {
            b.lo = glm::min(b.lo, vec2(v.position));
            b.hi = glm::max(b.hi, vec2(v.position));
        }
        return b;
    }
    // Distinct glyph bottoms-of-quad-tops, one per line for texts of capital letters.
    static int LineCount(const UIMeshBuilder& mesh) {
        // Each quad has four vertices with the top-left one first, so stepping by four reads one
        // top edge per glyph. The letters of a line must share a height to count once, and blank
        // lines have no quads and are not counted.
        std::set<int> tops;
        for (int i = 0; i < mesh.CurrentVertCount(); i += 4)
            tops.insert(int(std::lround(mesh.Vertices()[std::size_t(i)].position.y)));
        return int(tops.size());
    }
};

TEST_F(TextTest, OneQuadPerVisibleGlyphCornersTopLeftFirst) {
    Text& text = MakeText("AB C", {300, 100});
    const UIMeshBuilder& mesh = text.GetMesh();
    ASSERT_EQ(mesh.CurrentVertCount(), 12);  // the space has no quad
    // Two triangles for each quad: 3 x 6 = 18.
    ASSERT_EQ(mesh.CurrentIndexCount(), 18);
    const auto& v = mesh.Vertices();
    for (int q = 0; q < 3; ++q) {
        // The vertices run clockwise from the top-left corner, an order that LineCount and other
        // tests here also rely on.
        const UIVertex *tl = &v[q * 4], *tr = &v[q * 4 + 1], *br = &v[q * 4 + 2], *bl = &v[q * 4 + 3];
        EXPECT_GT(tr->position.x, tl->position.x);
        EXPECT_EQ(tr->position.y, tl->position.y);
        EXPECT_LT(br->position.y, tr->position.y);
        EXPECT_EQ(bl->position.x, tl->position.x);
        EXPECT_GT(tl->uv0.y, bl->uv0.y);  // atlas rows run bottom-up like the quad
    }
    // Glyph data matches the quads: the first glyph's box is the first quad's.
    CharacterInfo a;
    // 14 is the size the text uses without being told. The lookup works because building the mesh
    // has already put the glyph into the atlas at that size.
    ASSERT_TRUE(text.GetFont()->GetCharacterInfo('A', a, 14));
    EXPECT_EQ(v[0].uv0, a.uvTopLeft);
    EXPECT_EQ(v[2].uv0, a.uvBottomRight);
    EXPECT_NEAR(v[1].position.x - v[0].position.x, float(a.maxX - a.minX), 1e-4f);
    // Upper-left alignment: the text starts at the rectangle's left edge and below its top.
    Bounds b = MeshBounds(mesh);
    // The small allowance is for the blank space a glyph may have on its left.
    EXPECT_NEAR(b.lo.x, -150, 2);
    EXPECT_LE(b.hi.y, 50);
    EXPECT_GT(b.hi.y, 50 - 14);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    Text& text = MakeText("HH", {200, 100}, TextAnchor::MiddleCenter);
    Bounds b = MeshBounds(text.GetMesh());
    EXPECT_NEAR((b.lo.x + b.hi.x) / 2, 0, 1.5f);
    // The vertical allowance is wider because the line, with its room for descenders, is what gets
    // centred, while the capitals fill only its upper part.
    EXPECT_NEAR((b.lo.y + b.hi.y) / 2, 0, 3);
    text.SetAlignment(TextAnchor::LowerRight);
    b = MeshBounds(text.GetMesh());
    EXPECT_NEAR(b.hi.x, 100, 2);
    EXPECT_GE(b.lo.y, -50);
    EXPECT_LT(b.lo.y, -50 + 6);  // only the descent below "HH"'s baseline stays empty
}

TEST_F(TextTest, WrapsAtWordsTruncatesLinesAndSplitsOverlongWords) {
    Text& text = MakeText("AAA BBB CCC", {60, 200});
    text.SetFontSize(20);
    EXPECT_EQ(LineCount(text.GetMesh()), 3);
    Bounds b = MeshBounds(text.GetMesh());
    EXPECT_LE(b.hi.x, 30 + 0.5f);

    // Height for one line only: the rest is cut.
    text.GetRectTransform().SetSizeDelta({60, 26});
    EXPECT_EQ(LineCount(text.GetMesh()), 1);
    // Three letters with four vertices each: only "AAA" is left.
    EXPECT_EQ(text.GetMesh().CurrentVertCount(), 12);
    text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(LineCount(text.GetMesh()), 3);

    // A word wider than the line breaks between characters; no wrap keeps one line.
    text.SetText("WWWWWWWWWW");
    EXPECT_GT(LineCount(text.GetMesh()), 1);
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(LineCount(text.GetMesh()), 1);
    // Explicit line breaks always break.
    text.SetText("A\nB\n\nC");
    // Four lines, of which the empty one has no quads. Horizontal overflow is still on, so these
    // breaks come from the text alone.
    EXPECT_EQ(LineCount(text.GetMesh()), 3);

    // Line spacing multiplies the distance between baselines.
    text.SetText("H\nH");
    // Vertices 0 and 4 are the top-left corners of the two letters. They are the same letter, so
    // the difference between their tops is the distance between the baselines.
    float single = text.GetMesh().Vertices()[0].position.y - text.GetMesh().Vertices()[4].position.y;
    // The allowance of about one unit leaves room for rounding to whole pixels.
    EXPECT_NEAR(single, text.GetFont()->LineHeight(20), 1.01f);
    text.SetLineSpacing(2);
    float twice = text.GetMesh().Vertices()[0].position.y - text.GetMesh().Vertices()[4].position.y;
    EXPECT_NEAR(twice, 2 * single, 1.01f);
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
    Text& text = MakeText("TAP TO START", {300, 60});
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(10);
    text.SetResizeTextMaxSize(200);
    int size = text.ResolvedFontSize();
    Font& font = *text.GetFont();
    float width = 0;
    // The sum of the advances is the width of the text on a single line.
    for (char c : std::string("TAP TO START")) width += font.Advance(char32_t(c), size);
    float widthNext = 0;
    for (char c : std::string("TAP TO START")) widthNext += font.Advance(char32_t(c), size + 1);
    float heightNext = font.Ascent(size + 1) + font.Descent(size + 1);
    // The half unit allows for rounding.
    EXPECT_LE(width, 300.5f);
    EXPECT_LE(font.Ascent(size) + font.Descent(size), 60.5f);
    // One size larger no longer fits on one line in the height (wrapping would need two lines).
    EXPECT_TRUE(widthNext > 300 || heightNext > 60) << "size " << size << " width " << width;
    EXPECT_EQ(LineCount(text.GetMesh()), 1);
    Bounds b = MeshBounds(text.GetMesh());
    EXPECT_GE(b.lo.x, -152);
    EXPECT_LE(b.hi.x, 152);

    // Capped by the maximum; the minimum holds even when nothing fits.
    text.SetResizeTextMaxSize(20);
    EXPECT_EQ(text.ResolvedFontSize(), 20);
    text.GetRectTransform().SetSizeDelta({5, 5});
    // A 5 x 5 rectangle cannot hold the text even at size 10, and the size still does not go below
    // the minimum.
    EXPECT_EQ(text.ResolvedFontSize(), 10);
    // Best fit off: the font size as set.
    text.SetResizeTextForBestFit(false);
    text.SetFontSize(33);
    EXPECT_EQ(text.ResolvedFontSize(), 33);
}

TEST_F(TextTest, GlyphsAreBakedAtTheCanvasPixelScale) {
    Text& text = MakeText("Q", {200, 100});
    auto& scaler = text.GetCanvas()->GetNode().AddComponent<CanvasScaler>();
    scaler.scaleFactor = 2;
    // Lets the canvas take up the new scale before the mesh is asked for.
    text.GetCanvas()->UpdateLayout();
    const UIMeshBuilder& mesh = text.GetMesh();
    ASSERT_EQ(mesh.CurrentVertCount(), 4);
    CharacterInfo q;
    // The default size 14 at scale 2 is baked as 28 pixels, so the quad below is half the baked
    // glyph's width.
    ASSERT_TRUE(text.GetFont()->GetCharacterInfo('Q', q, 28));
    // Twice the pixels, the same size in canvas units.
    EXPECT_NEAR(mesh.Vertices()[1].position.x - mesh.Vertices()[0].position.x, float(q.maxX - q.minX) / 2,
                1e-4f);
}

TEST_F(TextTest, TextWithoutFontOrCharactersDrawsNothing) {
    Text& text = MakeText("", {100, 100});
    EXPECT_EQ(text.GetMesh().CurrentVertCount(), 0);
    text.SetText("abc");
    EXPECT_EQ(text.GetMesh().CurrentVertCount(), 12);
    // A missing font is allowed and empties the mesh, although the characters are still set.
    text.SetFont(nullptr);
    EXPECT_EQ(text.GetMesh().CurrentVertCount(), 0);
}

TEST_F(TextTest, ADisabledTextIgnoresAtlasGrowthAndCatchesUpWhenEnabledAgain) {
    auto loaded = Font::Load("Sans", kSans);
    ASSERT_TRUE(loaded);
    // A font of its own, not the shared default, so that growing the atlas and counting
    // subscribers involve only this test's text.
    std::shared_ptr<Font> font = std::move(loaded.Value());
    Text& text = MakeText("A", {300, 100});
    text.SetFont(font);
    text.GetMesh();
    // Taken once the text has built its mesh with the font, as the number to return to after the
    // switching below.
    const int subscriptions = font->textureRebuilt.Count();
    // Requests the alphabet at larger and larger sizes until the atlas has to grow. The upper
    // limit ends the loop if that never happens, and the assertion then reports it.
    auto growAtlas = [&] {
        int before = font->AtlasSize();
        std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int size = 40; size < 400 && font->AtlasSize() == before; size += 10)
            font->RequestCharactersInTexture(alphabet, size);
        ASSERT_GT(font->AtlasSize(), before);
    };
    // The first glyph quad's top-left corner must sit where the atlas now keeps that glyph.
    auto expectCurrentUv = [&] {
        CharacterInfo info;
        // Texture coordinates are fractions of the atlas size, so growth makes the old ones wrong.
        // Asking the font afresh gives the value the mesh has to match.
        ASSERT_TRUE(font->GetCharacterInfo('A', info, text.ResolvedFontSize()));
        const UIMeshBuilder& mesh = text.GetMesh();
        ASSERT_EQ(mesh.CurrentVertCount(), 4);
        EXPECT_EQ(vec2(mesh.Vertices()[0].uv0), info.uvTopLeft);
    };

    text.SetEnabled(false);
    // Read after disabling, so a change caused by the switch itself does not count as a reaction
    // to the atlas.
    unsigned material = text.MaterialVersion();
    growAtlas();
    EXPECT_EQ(text.MaterialVersion(), material);
    EXPECT_FALSE(text.UpdateMesh()) << "a disabled text rebuilt for the atlas";

    text.SetEnabled(true);
    // Enabling has to raise the version, because the atlas changed while the text was not reacting
    // to it.
    EXPECT_GT(text.MaterialVersion(), material);
    expectCurrentUv();
    // Switching on and off keeps the one subscription, and an enabled text still follows the atlas.
    for (int i = 0; i < 3; ++i) {
        text.SetEnabled(false);
        text.SetEnabled(true);
    }
    // A subscription added on enabling but not dropped on disabling would raise this count with
    // each round.
    EXPECT_EQ(font->textureRebuilt.Count(), subscriptions);
    material = text.MaterialVersion();
    growAtlas();
    EXPECT_GT(text.MaterialVersion(), material);
    expectCurrentUv();
}

TEST(FontTest, CharactersAreInTheTextureOnlyOnceRequested) {
    auto loaded = Font::Load("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Font& font = *loaded.Value();
    CharacterInfo info;
    EXPECT_FALSE(font.GetCharacterInfo('*', info, 16));
    font.RequestCharactersInTexture("*", 16);
    ASSERT_TRUE(font.GetCharacterInfo('*', info, 16));
    // Glyphs are kept per size, so having 16 says nothing about 17.
    EXPECT_FALSE(font.GetCharacterInfo('*', info, 17));
    EXPECT_GT(info.maxX, info.minX);
    for (vec2 uv : {info.uvBottomLeft, info.uvBottomRight, info.uvTopLeft, info.uvTopRight}) {
        EXPECT_GE(uv.x, 0);
        EXPECT_LE(uv.x, 1);
        EXPECT_GE(uv.y, 0);
        EXPECT_LE(uv.y, 1);
    }
    // The middle of the asterisk is solid in the atlas.
    vec2 mid = (info.uvBottomLeft + info.uvTopRight) * 0.5f;
    // Multiplying by the atlas size turns the fractions into a pixel position. Rows are stored one
    // after another with row 0 at v = 0, so the index needs no flip.
    int px = int(mid.x * float(font.AtlasSize())), py = int(mid.y * float(font.AtlasSize()));
    EXPECT_GT(font.AtlasPixels()[std::size_t(py * font.AtlasSize() + px)], 200);
    // Characters the face lacks stay absent.
    EXPECT_FALSE(font.HasCharacter(U'\u4E00'));
    // The request takes UTF-8: these three bytes encode U+4E00, the character tested above.
    font.RequestCharactersInTexture("\xE4\xB8\x80", 16);
    EXPECT_FALSE(font.GetCharacterInfo(U'\u4E00', info, 16));
}

TEST(FontTest, AFullAtlasGrowsAndTellsItsUsers) {
    auto loaded = Font::Load("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(loaded);
    Font& font = *loaded.Value();
    int rebuilt = 0;
    font.textureRebuilt += [&] { ++rebuilt; };
    // Makes sure the atlas exists with one small glyph, both to have a starting size and to check
    // later that this glyph was kept.
    font.RequestCharactersInTexture("A", 12);
    int initial = font.AtlasSize();
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Stops at the first notification; the upper limit keeps the loop finite if none comes.
    for (int size = 40; size < 140 && rebuilt == 0; size += 10)
        font.RequestCharactersInTexture(alphabet, size);
    EXPECT_GE(rebuilt, 1);
    EXPECT_GT(font.AtlasSize(), initial);
    CharacterInfo info;
    EXPECT_TRUE(font.GetCharacterInfo('A', info, 12));  // earlier glyphs survive the growth
}

TEST(FontTest, BadFontFilesAreRefused) {
    EXPECT_FALSE(Font::Load("Missing", "/nonexistent/font.ttf"));
    auto notAFont = Font::Load("Text", "/etc/hostname");
    ASSERT_FALSE(notAFont);
    EXPECT_NE(notAFont.ErrorMessage().find("not a TrueType font"), std::string::npos);
    // A bitmap font FreeType opens but we refuse: the refused face is closed once, before the library.
    const std::string bitmap = std::string(LIMBER_UI_FIXTURES) + "/bitmap-font.ttf";
    auto fromFile = Font::Load("Bitmap", bitmap);
    ASSERT_FALSE(fromFile);
    EXPECT_EQ(fromFile.ErrorMessage(), bitmap + ": not a TrueType font");
    auto bytes = CheckedFile::Read(bitmap, 4096);
    ASSERT_TRUE(bytes);
    // The same refusal has to hold for bytes in memory, without going through a file path.
    EXPECT_FALSE(Font::FromBytes("Bitmap", bytes.Value(), "ui/bitmap.ttf"));
    LogCapture log;
    auto withBitmapBold = Font::Load("Sans", kSans, bitmap);
    // Loading succeeds although the bold file is unusable, because its contents are not examined
    // until a bold glyph is needed. The measurement on the next line is what causes the log entry.
    ASSERT_TRUE(withBitmapBold);
    EXPECT_GT(withBitmapBold.Value()->Advance('W', 20, FontStyle::Bold), 0);
    EXPECT_EQ(log.Count("Font Sans: " + bitmap + ": not a TrueType font; the regular face stands in"), 1);
}

TEST(FontTest, TruncatedAndGarbageFontsAreRefusedOrStayHarmless) {
    auto real = CheckedFile::Read(kSans, Font::kMaxFileBytes);
    ASSERT_TRUE(real);
    const std::string& font = real.Value();
    // The length is given because the bytes contain zeros, and a string built from the literal
    // alone would end at the first one.
    std::string header12("\x00\x01\x00\x00\x00\x05\x00\x80\x00\x02\x00\x10", 12);
    std::string garbage(4096, '\0');
    // A fixed formula instead of random numbers, so each run tests the same bytes.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 2654435761u) >> 13);
    // A real header whose table directory promises more than the file holds.
    struct Case {
        const char* what;
        std::string bytes;
        // False means that either outcome is acceptable: FreeType may open a shortened file, and
        // then the font has to survive being used.
        bool mustRefuse;
    } cases[] = {
        {"empty", "", true},
        {"12-byte header", header12, true},
        {"garbage", garbage, true},
        {"first 1 KB", font.substr(0, 1024), false},
        {"first 64 KB", font.substr(0, 65536), false},
        {"last byte cut", font.substr(0, font.size() - 1), false},
    };
    for (const Case& c : cases) {
        auto loaded = Font::FromBytes("Cut", c.bytes, "ui/cut.ttf");
        if (!loaded) {
            EXPECT_EQ(loaded.ErrorMessage().rfind("ui/cut.ttf: ", 0), 0u)
                << c.what << ": " << loaded.ErrorMessage();
            continue;
        }
        EXPECT_FALSE(c.mustRefuse) << c.what;
        // Whatever FreeType could open must measure and rasterise without reading past the bytes.
        Font& f = *loaded.Value();
        // The last two bytes are the UTF-8 form of an accented e, so a character outside ASCII is
        // tried as well.
        f.RequestCharactersInTexture("AgW\xC3\xA9", 24);
        CharacterInfo info;
        // The result is ignored on purpose, since a cut file may have lost the outline; the call
        // only has to return.
        f.GetCharacterInfo('A', info, 24);
        EXPECT_GE(f.Advance('g', 24), 0) << c.what;
        EXPECT_GT(f.LineHeight(24), 0) << c.what;
    }
}

TEST(FontTest, OtherStylesAreReadOnFirstUseAndABadOneFallsBackToRegular) {
    EXPECT_EQ(Font::Load("Dir", "/tmp").ErrorMessage(), "/tmp: is a directory, not a file");
    // A bold path that does not exist is refused at load, unlike one that exists but holds no
    // font, as below.
    EXPECT_FALSE(Font::Load("NoBold", kSans, "/nonexistent/bold.ttf"));

    LogCapture log;
    auto loaded = Font::Load("Sans", kSans, "/etc/hostname");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Font& font = *loaded.Value();
    EXPECT_TRUE(log.Lines().empty());  // the bold file is not read yet
    // With no usable bold face the regular one is measured, so both widths are equal.
    EXPECT_EQ(font.Advance('W', 20, FontStyle::Bold), font.Advance('W', 20));
    font.RequestCharactersInTexture("W", 20, FontStyle::Bold);
    // Bold was used twice, to measure and to rasterise, but the fallback is reported once.
    EXPECT_EQ(log.Count("Font Sans: /etc/hostname: not a TrueType font; the regular face stands in"), 1);

    auto family = Font::Default();
    ASSERT_NE(family, nullptr);
    // The default family has a real bold face; its wider "W" shows that the fallback is not in use
    // here.
    EXPECT_GT(family->Advance('W', 20, FontStyle::Bold), family->Advance('W', 20));
}

}  // namespace
