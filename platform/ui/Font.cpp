#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/ui/Utf8.h"

namespace platform {

namespace {

constexpr int kInitialAtlasSize = 512;
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering never bleeds into a neighbour
constexpr int kMaxGlyphPixels = 512;
constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    float Scale(int size) const { return stbtt_ScaleForPixelHeight(&info, float(size)); }
};

Font::Font(std::string name) : name(std::move(name)) {}
Font::~Font() = default;

Result<std::unique_ptr<Font>> Font::Load(std::string name, const std::string& regularPath,
                                         const std::string& boldPath, const std::string& italicPath,
                                         const std::string& boldItalicPath) {
    auto loadFace = [](const std::string& path) -> Result<std::unique_ptr<Face>> {
        std::ifstream file(path, std::ios::binary);
        if (!file) return Error{path + ": cannot open font file"};
        auto face = std::make_unique<Face>();
        face->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // stb_truetype trusts the tables it reads; refuse files that are not even a font header.
        if (face->data.size() < 12 || stbtt_GetNumberOfFonts(face->data.data()) < 1)
            return Error{path + ": not a TrueType font"};
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset))
            return Error{path + ": not a TrueType font"};
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        if (face->ascent - face->descent <= 0) return Error{path + ": font has no vertical metrics"};
        return face;
    };
    std::unique_ptr<Font> font(new Font(std::move(name)));
    const std::string* paths[4] = {&regularPath, &boldPath, &italicPath, &boldItalicPath};
    for (int i = 0; i < 4; ++i) {
        if (paths[i]->empty()) continue;
        auto face = loadFace(*paths[i]);
        if (!face) return Error{face.ErrorMessage()};
        font->faces[std::size_t(i)] = std::move(face.Value());
    }
    if (!font->faces[0]) return Error{"font " + font->name + ": no regular face"};
    font->ResetAtlas(kInitialAtlasSize);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = []() -> std::shared_ptr<Font> {
        std::string base = std::string(kSystemFontFolder) + "DejaVuSans";
        auto loaded = Load("DejaVuSans", base + ".ttf", base + "-Bold.ttf", base + "-Oblique.ttf",
                           base + "-BoldOblique.ttf");
        if (!loaded) {
            LogError("Font: " + loaded.ErrorMessage() + " (install fonts-dejavu-core)");
            return nullptr;
        }
        return std::shared_ptr<Font>(std::move(loaded.Value()));
    }();
    return font;
}

const Font::Face& Font::FaceFor(FontStyle style) const {
    const auto& face = faces[std::size_t(style)];
    return face ? *face : *faces[0];
}

bool Font::HasCharacter(char32_t c, FontStyle style) const {
    return stbtt_FindGlyphIndex(&FaceFor(style).info, int(c)) != 0;
}

float Font::Advance(char32_t c, int size, FontStyle style) const {
    const Face& face = FaceFor(style);
    int glyph = stbtt_FindGlyphIndex(&face.info, int(c));
    if (glyph == 0) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
    return float(advance) * face.Scale(size);
}

float Font::Ascent(int size, FontStyle style) const {
    const Face& face = FaceFor(style);
    return float(face.ascent) * face.Scale(size);
}
float Font::Descent(int size, FontStyle style) const {
    const Face& face = FaceFor(style);
    return -float(face.descent) * face.Scale(size);
}
float Font::LineHeight(int size, FontStyle style) const {
    const Face& face = FaceFor(style);
    return float(face.ascent - face.descent + face.lineGap) * face.Scale(size);
}

void Font::ResetAtlas(int size) {
    atlasSize = size;
    atlas.assign(std::size_t(size) * std::size_t(size), 0);
    shelfX = shelfY = shelfHeight = 0;
    ++atlasVersion;
}

bool Font::Place(const GlyphKey& key) {
    const Face& face = FaceFor(key.style);
    int glyph = stbtt_FindGlyphIndex(&face.info, int(key.c));
    if (glyph == 0) return true;  // nothing to place: the character stays absent
    float scale = face.Scale(key.size);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&face.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = std::clamp(x1 - x0, 0, kMaxGlyphPixels), h = std::clamp(y1 - y0, 0, kMaxGlyphPixels);

    if (shelfX + w + kPadding > atlasSize) {
        shelfY += shelfHeight + kPadding;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (w + kPadding > atlasSize || shelfY + h + kPadding > atlasSize) return false;

    int px = shelfX + kPadding, py = shelfY + kPadding;  // lower-left pixel of the glyph in the atlas
    if (w > 0 && h > 0) {
        std::vector<unsigned char> bitmap(std::size_t(w) * std::size_t(h));
        stbtt_MakeGlyphBitmap(&face.info, bitmap.data(), w, h, w, scale, scale, glyph);
        // stb writes rows top-down; the atlas keeps them bottom-up like texture coordinates.
        for (int row = 0; row < h; ++row)
            std::copy_n(bitmap.begin() + std::ptrdiff_t(row) * w, w,
                        atlas.begin() + std::ptrdiff_t(py + h - 1 - row) * atlasSize + px);
    }
    shelfX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h + kPadding);

    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
    CharacterInfo info;
    info.index = key.c;
    info.size = key.size;
    info.style = key.style;
    info.advance = float(advance) * scale;
    info.minX = x0;
    info.maxX = x0 + w;
    info.maxY = -y0;
    info.minY = -y0 - h;
    float s = float(atlasSize);
    info.uvBottomLeft = {px / s, py / s};
    info.uvBottomRight = {(px + w) / s, py / s};
    info.uvTopLeft = {px / s, (py + h) / s};
    info.uvTopRight = {(px + w) / s, (py + h) / s};
    glyphs[key] = info;
    ++atlasVersion;
    return true;
}

void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
    size = std::clamp(size, 1, kMaxGlyphPixels);
    bool rebuilt = false;
    for (std::size_t i = 0; i < text.size();) {
        GlyphKey key{utf8::Next(text, i), size, style};
        if (glyphs.count(key)) continue;
        if (Place(key)) continue;
        // Full: grow and place every known glyph again, or, at the largest size, keep only this request.
        std::vector<GlyphKey> keep;
        if (atlasSize < kMaxAtlasSize) {
            for (const auto& [k, info] : glyphs) keep.push_back(k);
            ResetAtlas(atlasSize * 2);
        } else {
            ResetAtlas(atlasSize);
        }
        glyphs.clear();
        for (const GlyphKey& k : keep) Place(k);
        for (std::size_t j = 0; j < text.size();) {
            GlyphKey again{utf8::Next(text, j), size, style};
            if (!glyphs.count(again)) Place(again);
        }
        rebuilt = true;
        break;
    }
    if (rebuilt) textureRebuilt.Invoke();
}

bool Font::GetCharacterInfo(char32_t c, CharacterInfo& out, int size, FontStyle style) const {
    auto it = glyphs.find({c, std::clamp(size, 1, kMaxGlyphPixels), style});
    if (it == glyphs.end()) return false;
    out = it->second;
    return true;
}

}  // namespace platform
