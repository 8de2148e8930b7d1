// Reading curves from content JSON: shared by the curve field reader and by clip files. Internal to
// platform (the JSON type stays out of the public animation headers).
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Result.h"

namespace platform::detail {

/// A curve as content files write it (see AnimationCurve.h); errors name the key or the option.
Result<AnimationCurve> ReadAnimationCurve(const nlohmann::ordered_json& value);
/// A content file's JSON (comments allowed); errors read "file: (file): message".
Result<nlohmann::ordered_json> ParseJson(std::string_view file, std::string_view text);
/// A finite number that fits a float.
bool ReadFiniteFloat(const nlohmann::ordered_json& value, float& out);

}  // namespace platform::detail
