// What the stage fuzzer does with one input, shared by its libFuzzer entry (scripts/fuzz builds it) and
// by the replay of its regression inputs in the normal test run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace game::testing {

/// Any bytes as a stage file, played by the whole game: the main scene loads, the input stands in for
/// stage 1's template, and the game runs three frames with it live. True when the input loaded as a
/// stage and was played.
bool FuzzStage(const std::uint8_t* data, std::size_t size);

}  // namespace game::testing
