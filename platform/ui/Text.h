// A graphic that lays out a string in its rectangle with a TrueType font: word wrap, alignment, line
// spacing and best fit (the largest size between a minimum and a maximum at which the text fits). Its
// mesh holds one quad of 4 vertices per visible glyph (top-left, top-right, bottom-right, bottom-left),
// so mesh effects can find glyph corners. Glyphs are rasterised at the canvas's pixel scale so text
// stays crisp at any window size.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

enum class HorizontalWrapMode { Wrap, Overflow };
ENUM_NAMES(HorizontalWrapMode, "Wrap", "Overflow")
enum class VerticalWrapMode { Truncate, Overflow };
ENUM_NAMES(VerticalWrapMode, "Truncate", "Overflow")

class Text : public Graphic {
public:
    Text();
    ~Text() override;

    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("text", text);
        v("font", font);
        v("fontStyle", fontStyle);
        v("fontSize", fontSize);
        v("lineSpacing", lineSpacing);
        v("alignment", alignment);
        v("resizeTextForBestFit", resizeTextForBestFit);
        v("resizeTextMinSize", resizeTextMinSize);
        v("resizeTextMaxSize", resizeTextMaxSize);
        v("horizontalOverflow", horizontalOverflow);
        v("verticalOverflow", verticalOverflow);
    }

    const std::string& GetText() const { return text; }
    /// UTF-8 text; "\n" breaks lines.
    void SetText(std::string value);
    /// Null draws nothing.
    Font* GetFont() const { return font.get(); }
    void SetFont(std::shared_ptr<Font> value);
    FontStyle GetFontStyle() const { return fontStyle; }
    void SetFontStyle(FontStyle value);
    /// Size in canvas units (the font's pixel height at canvas scale 1).
    int FontSize() const { return fontSize; }
    void SetFontSize(int value);
    /// Multiplies the distance between baselines.
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    bool ResizeTextForBestFit() const { return resizeTextForBestFit; }
    void SetResizeTextForBestFit(bool value);
    int ResizeTextMinSize() const { return resizeTextMinSize; }
    void SetResizeTextMinSize(int value);
    int ResizeTextMaxSize() const { return resizeTextMaxSize; }
    void SetResizeTextMaxSize(int value);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode value);

    /// The size the last layout used (the best-fit result when best fit is on), canvas units.
    int ResolvedFontSize();
    /// Width and height the text needs at its font size without wrapping, canvas units.
    vec2 PreferredSize() const;

    /// Calls `callback` whenever the font's texture was rebuilt (glyphs moved or were dropped).
    ActionToken RegisterDirtyMaterialCallback(std::function<void()> callback);
    void UnregisterDirtyMaterialCallback(ActionToken token);

    const Texture* MainTexture() const override;
    /// Texture of a font's atlas, kept by the renderer; null until it made one.
    static const Texture* (*fontTextureProvider)(const Font& font);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnPopulateMesh(UIMeshBuilder& mesh, const Rect& rect) override;
    bool NeedsRebuild() const override;

private:
    struct Line {
        std::size_t begin, end;  // code point range in `codepoints`
        float width;             // pixels
    };
    float PixelScale() const;
    // Breaks the text into lines at `pixelSize`; returns the widest line's width in pixels.
    float Layout(const std::u32string& codepoints, int pixelSize, float maxWidthPixels, bool wrap,
                 std::vector<Line>& lines) const;
    bool Fits(int size, const Rect& rect, float scale);
    void OnFontRebuilt();
    void Subscribe();
    void Unsubscribe();

    std::string text;
    std::shared_ptr<Font> font;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    Action<> materialChanged;
    ActionToken fontToken = 0;
    // Kept while disabled; held, so a font swapped in by a field write outlives its subscription.
    std::shared_ptr<Font> subscribedFont;
    bool listening = false;          // enabled: a font rebuild dirties the mesh now
    bool missedFontRebuild = false;  // the font rebuilt while disabled
    int resolvedSize = 0;
    float builtScale = 0;
    std::u32string codepoints;
    std::vector<Line> lines;
};

}  // namespace platform
