/*
 * Turns a UTF-8 string into one textured quad per visible glyph. Setters only mark the graphic
 * dirty; OnPopulateMesh then decodes the string, picks a font size, breaks it into lines with
 * Layout and emits the quads. Measuring is done in screen pixels, local units times PixelScale,
 * and positions are divided back at the end, so a changed scale calls for a rebuild. The text also
 * listens to its font's texture rebuilds, because its quads hold copied texture coordinates; a
 * disabled text only notes that it missed one.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Utf8.h"

namespace platform {

// While this is null, MainTexture returns null for every font.
const Texture* (*Text::fontTextureProvider)(const Font& font) = nullptr;

namespace {

// Relies on the enum counting row by row from the upper left: value 5 gives column 2 and row 1, so
// x 1 and y 0.5.
vec2 AnchorFractions(TextAnchor a) {
    int i = int(a);
    // x: 0 left, 0.5 centre, 1 right; y: 0 upper, 0.5 middle, 1 lower.
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

}  // namespace

Text::Text() {
    color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1);
    font = Font::Default();
}

Text::~Text() {
    // The font's callback captures this and survives a disable, so it has to be removed here.
    Unsubscribe();
}

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    SetVerticesDirty();
}

void Text::SetFont(std::shared_ptr<Font> value) {
    if (font == value) return;
    // A text not subscribed yet, such as one never enabled, is left for OnEnable to subscribe.
    bool subscribed = subscribedFont != nullptr;
    if (subscribed) Unsubscribe();
    font = std::move(value);
    if (subscribed) Subscribe();
    SetVerticesDirty();
    SetMaterialDirty();
}

#define LIMBER_TEXT_SETTER(Name, field)           \
    void Text::Set##Name(decltype(field) value) { \
        if (field == value) return;               \
        field = value;                            \
        SetVerticesDirty();                       \
    }
LIMBER_TEXT_SETTER(FontStyle, fontStyle)
LIMBER_TEXT_SETTER(FontSize, fontSize)
LIMBER_TEXT_SETTER(LineSpacing, lineSpacing)
LIMBER_TEXT_SETTER(Alignment, alignment)
LIMBER_TEXT_SETTER(ResizeTextForBestFit, resizeTextForBestFit)
LIMBER_TEXT_SETTER(ResizeTextMinSize, resizeTextMinSize)
LIMBER_TEXT_SETTER(ResizeTextMaxSize, resizeTextMaxSize)
LIMBER_TEXT_SETTER(HorizontalOverflow, horizontalOverflow)
LIMBER_TEXT_SETTER(VerticalOverflow, verticalOverflow)
#undef LIMBER_TEXT_SETTER

ActionToken Text::RegisterDirtyMaterialCallback(std::function<void()> callback) {
    return materialChanged.Add(std::move(callback));
}
void Text::UnregisterDirtyMaterialCallback(ActionToken token) {
    materialChanged.Remove(token);
}

// The font subscription outlives a disable: texts such as a clear effect's are switched on and off
// every attempt, and subscribing anew each time would allocate in the frame that shows them.
void Text::OnEnable() {
    Graphic::OnEnable();
    // Set before the catch-up below, or OnFontRebuilt would just note another missed rebuild.
    listening = true;
    if (subscribedFont != font) {  // also a font written into the field while disabled
        Unsubscribe();
        Subscribe();
    }
    if (missedFontRebuild) {
        missedFontRebuild = false;
        OnFontRebuilt();
    }
}

void Text::OnDisable() {
    listening = false;
}

void Text::Subscribe() {
    if (!font) return;
    // Kept apart from font, which can be written directly: Unsubscribe must reach the font that
    // issued the token.
    subscribedFont = font;
    fontToken = font->textureRebuilt.Add([this] { OnFontRebuilt(); });
}

void Text::Unsubscribe() {
    if (subscribedFont) subscribedFont->textureRebuilt.Remove(fontToken);
    subscribedFont = nullptr;
    fontToken = 0;
}

void Text::OnFontRebuilt() {
    // A disabled text does no work for the atlas; it catches up when it is enabled again.
    if (!listening) {
        missedFontRebuild = true;
        return;
    }
    SetVerticesDirty();
    SetMaterialDirty();
    materialChanged.Invoke();
}

const Texture* Text::MainTexture() const {
    return font && fontTextureProvider ? fontTextureProvider(*font) : nullptr;
}

// Screen pixels per local unit. The result is always above zero, which OnPopulateMesh needs
// because it divides by it.
float Text::PixelScale() const {
    Canvas* canvas = GetCanvas();
    if (!canvas || canvas->RootCanvas().renderMode == RenderMode::WorldSpace) return 1.0f;
    float s = canvas->ScaleFactor();
    return s > 0 ? s : 1.0f;
}

bool Text::NeedsRebuild() const {
    return PixelScale() != builtScale;
}

int Text::ResolvedFontSize() {
    // OnPopulateMesh sets resolvedSize, so the mesh is asked for first.
    GetMesh();
    return resolvedSize;
}

// Breaks the text greedily into lines, each a half-open range of codepoints with its width in
// pixels, and returns the widest. Spaces after a line's last word are not counted in its width.
// The font must not be null.
float Text::Layout(const std::u32string& codepoints, int pixelSize, float maxWidth, bool wrap,
                   std::vector<Line>& out) const {
    out.clear();
    float widest = 0;
    auto advance = [&](std::size_t k) { return font->Advance(codepoints[k], pixelSize, fontStyle); };
    auto push = [&](std::size_t begin, std::size_t end, float width) {
        out.push_back({begin, end, width});
        widest = std::max(widest, width);
    };
    std::size_t n = codepoints.size(), p = 0;
    // With <= rather than <, an empty text or a trailing newline still yields an empty line, so
    // out is never empty and callers can use size() - 1.
    while (p <= n) {
        std::size_t pe = codepoints.find(U'\n', p);
        if (pe == std::u32string::npos) pe = n;
        std::size_t lineBegin = p, lineEnd = p;
        float width = 0, pending = 0;  // up to the last word / including the spaces after it
        for (std::size_t k = p; k < pe;) {
            std::size_t we = k;
            float wordWidth = 0;
            while (we < pe && codepoints[we] != U' ') wordWidth += advance(we++);
            // With maxWidth 50, words of 30 and a space of 5, the second word would reach 65: the
            // first line closes at width 30 and the space belongs to neither line.
            if (wrap && lineEnd > lineBegin && pending + wordWidth > maxWidth) {
                push(lineBegin, lineEnd, width);
                lineBegin = lineEnd = k;
                width = pending = 0;
            }
            if (wrap && lineEnd == lineBegin && wordWidth > maxWidth) {
                // A word wider than the line breaks between characters (at least one per line).
                std::size_t c = k;
                // Eight characters of 10 in a width of 35 give two pushed lines of three; the last
                // two stay open as the current line, so later words can join them.
                while (c < we) {
                    float w = 0;
                    std::size_t start = c;
                    while (c < we && (c == start || w + advance(c) <= maxWidth)) w += advance(c++);
                    if (c < we)
                        push(start, c, w);
                    else {
                        lineBegin = start;
                        width = pending = w;
                    }
                }
                lineEnd = we;
            } else {
                pending += wordWidth;
                width = pending;
                lineEnd = we;
            }
            std::size_t se = we;
            while (se < pe && codepoints[se] == U' ') pending += advance(se++);
            k = se;
        }
        push(lineBegin, lineEnd, width);
        p = pe + 1;
    }
    return widest;
}

bool Text::Fits(int size, const Rect& rect, float scale) {
    // Same rounding as in OnPopulateMesh, so the size tested is the size drawn.
    int pixelSize = std::max(1, int(std::lround(float(size) * scale)));
    float widest = Layout(codepoints, pixelSize, rect.size.x * scale,
                          horizontalOverflow == HorizontalWrapMode::Wrap, lines);
    float lineHeight = font->LineHeight(pixelSize, fontStyle) * lineSpacing;
    float height = font->Ascent(pixelSize, fontStyle) + font->Descent(pixelSize, fontStyle) +
                   float(lines.size() - 1) * lineHeight;
    constexpr float kSlack = 0.5f;  // half a pixel of rounding
    return widest <= rect.size.x * scale + kSlack && height <= rect.size.y * scale + kSlack;
}

vec2 Text::PreferredSize() const {
    if (!font) return vec2(0);
    std::u32string decoded;
    for (std::size_t i = 0; i < text.size();) decoded.push_back(utf8::Next(text, i));
    std::vector<Line> measured;
    // Measured at scale 1 and without wrapping, so only newlines break lines and the width of 0 is
    // ignored. Best fit plays no part.
    float widest = Layout(decoded, fontSize, 0, false, measured);
    float height = font->Ascent(fontSize, fontStyle) + font->Descent(fontSize, fontStyle) +
                   float(measured.size() - 1) * font->LineHeight(fontSize, fontStyle) * lineSpacing;
    return {widest, height};
}

void Text::OnPopulateMesh(UIMeshBuilder& mesh, const Rect& rect) {
    float scale = PixelScale();
    // Recorded before the early return, so a text that draws nothing does not keep asking for a
    // rebuild.
    builtScale = scale;
    resolvedSize = fontSize;
    if (!font || text.empty()) return;
    codepoints.clear();
    for (std::size_t i = 0; i < text.size();) codepoints.push_back(utf8::Next(text, i));

    int size = std::max(1, fontSize);
    if (resizeTextForBestFit) {
        // If the limits are swapped the maximum wins: minimum 40 and maximum 10 search only size
        // 10.
        int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
        int hi = std::max(lo, resizeTextMaxSize);
        // Used even when no size fits.
        size = lo;
        // The largest size that fits; fitting only gets harder as the size grows.
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            if (Fits(mid, rect, scale)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    resolvedSize = size;
    int pixelSize = std::max(1, int(std::lround(float(size) * scale)));
    // Laid out again because the last size tried by Fits may not be the one chosen.
    Layout(codepoints, pixelSize, rect.size.x * scale, horizontalOverflow == HorizontalWrapMode::Wrap, lines);
    // Must come before the GetCharacterInfo calls below, with the same pixel size and style.
    font->RequestCharactersInTexture(text, pixelSize, fontStyle);

    float ascent = font->Ascent(pixelSize, fontStyle), descent = font->Descent(pixelSize, fontStyle);
    float lineHeight = font->LineHeight(pixelSize, fontStyle) * lineSpacing;
    std::size_t shown = lines.size();
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        float room = rect.size.y * scale + 0.5f;
        // With ascent plus descent 16, line height 20 and room 40.5, lines end at 16, 36 and 56,
        // so two are shown.
        shown = 0;
        while (shown < lines.size() && ascent + descent + float(shown) * lineHeight <= room) ++shown;
    }
    // Also keeps the unsigned shown - 1 below from wrapping around.
    if (shown == 0) return;
    float blockHeight = ascent + descent + float(shown - 1) * lineHeight;
    vec2 anchor = AnchorFractions(alignment);
    vec2 lo = rect.min * scale, size2 = rect.size * scale;
    // y points up: a block of 36 centred in a height of 100 starts 32 below the upper edge.
    float top = lo.y + size2.y - (size2.y - blockHeight) * anchor.y;
    Color32 c(color);
    for (std::size_t li = 0; li < shown; ++li) {
        const Line& line = lines[li];
        // Baseline and line start are rounded to whole pixels before the glyph offsets are added.
        float baseline = std::round(top - ascent - float(li) * lineHeight);
        float x = std::round(lo.x + (size2.x - line.width) * anchor.x);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            CharacterInfo g;
            if (!font->GetCharacterInfo(codepoints[k], g, pixelSize, fontStyle)) continue;
            // A glyph with an empty box, such as a space, adds no quad but still advances x.
            if (g.maxX > g.minX && g.maxY > g.minY) {
                float x0 = (x + float(g.minX)) / scale, x1 = (x + float(g.maxX)) / scale;
                float y0 = (baseline + float(g.minY)) / scale, y1 = (baseline + float(g.maxY)) / scale;
                UIVertex quad[4];
                quad[0].position = {x0, y1, 0};
                quad[0].uv0 = g.uvTopLeft;
                quad[1].position = {x1, y1, 0};
                quad[1].uv0 = g.uvTopRight;
                quad[2].position = {x1, y0, 0};
                quad[2].uv0 = g.uvBottomRight;
                quad[3].position = {x0, y0, 0};
                quad[3].uv0 = g.uvBottomLeft;
                for (UIVertex& v : quad) v.color = c;
                mesh.AddUIVertexQuad(std::span<const UIVertex, 4>(quad, 4));
            }
            x += g.advance;
        }
    }
}

}  // namespace platform

REGISTER_COMPONENT(platform::Text, Graphic)
