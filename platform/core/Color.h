// Colours: Color holds RGBA as floats (0-1 for ordinary colours, may exceed 1 for intensities);
// Color32 holds RGBA as bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

// Declared ahead because a Color constructor takes one by value; that constructor is defined at
// the end of the header, where Color32 is complete.
struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr explicit Color(vec4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator vec4() const { return {r, g, b, a}; }
    inline explicit Color(Color32 c);

    friend constexpr bool operator==(const Color&, const Color&) = default;
    // Scales alpha along with the colour: White() * 0.5f has alpha 0.5.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }

    /// Component-wise blend, t clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // With no subtraction operator, the difference is written as to plus from times -1; alpha
        // blends too. Red from 0.2 to 0.6 at t 0.5 gives 0.2 + 0.4 * 0.5 = 0.4.
        return from + (to + from * -1.0f) * t;
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Alpha 0, unlike a default-made Color, which is opaque black.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : r(r), g(g), b(b), a(a) {}
    /// Each channel clamped to [0, 1] and rounded to the nearest byte.
    explicit Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    friend constexpr bool operator==(const Color32&, const Color32&) = default;

private:
    // Clamping comes first so the rounded value fits a byte: an intensity of 1.7 becomes 255
    // instead of wrapping. 0.5 gives 127.5, which lround takes up to 128.
    static std::uint8_t ToByte(float v) {
        return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
};

// Dividing by 255 maps byte 255 to exactly 1, and ToByte turns each result back into the byte it
// came from.
inline Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

}  // namespace platform
