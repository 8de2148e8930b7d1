#pragma once

#include <string>

namespace platform {

/// A call at a moment of a clip: a bindable method of a component on the animated node, with an
/// optional argument.
struct AnimationEvent {
    enum class Argument { None, Float, Int, Bool, String };

    /// Seconds from the start of the clip (0 .. length).
    float time = 0;
    /// The method's registered name.
    std::string method;
    Argument argument = Argument::None;
    /// The argument for Float, Int (whole numbers only) and Bool (0 or 1) methods.
    double number = 0;
    std::string text;
};

}  // namespace platform
