// Which of the maker's apps a house ad shows next, and for how many showings. An app is shown
// `defaultShowNum` times, or `clickedShowNum` times once it was clicked, then the rotation moves to the
// next app of the list that is not installed, wrapping at the end. The counters are shared by every
// widget and kept in the settings store ("NativeIndex", "NativeShowNum", "NativeClicked").
#pragma once

#include <cstdint>
#include <span>

#include "standard/ads/HouseAdNativeData.h"

namespace standard {

struct HouseAdRotation {
    /// The stored counters.
    struct State {
        int32_t index = 0;
        int32_t shown = 0;
        bool clicked = false;
    };
    struct Choice {
        int32_t index = 0;
        /// The rotation moved on: the index is new, and the shown count and clicked flag start again.
        bool movedOn = false;
        /// The app's video must be loaded into the asking widget.
        bool load = false;
    };

    /// The app to show from `list` (not empty). The current app stays while its showings last and it is
    /// not installed; a widget that already holds it (`haveToLoad` false) need not load it again. A
    /// stored index outside the list (the list got shorter) starts again at the first app that is not
    /// installed.
    static Choice Next(std::span<const HouseAdNativeData> list, State stored, bool haveToLoad, int32_t defaultShowNum,
                       int32_t clickedShowNum);
};

}  // namespace standard
