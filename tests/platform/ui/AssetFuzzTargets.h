// What the asset fuzzers do with one input, shared by their libFuzzer entries (scripts/fuzz-content
// builds them) and by the replay of their seeds in the normal test run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace limber::testing {

/// Any bytes as a font file: open, measure, rasterise a few sizes and styles.
void FuzzFont(const std::uint8_t* data, std::size_t size);
/// Any bytes as a picture file: decode, read the pixels.
void FuzzImage(const std::uint8_t* data, std::size_t size);
/// Any bytes as a sprite atlas list over a small picture: parse, make the atlas, look sprites up.
void FuzzSpriteList(const std::uint8_t* data, std::size_t size);

}  // namespace limber::testing
