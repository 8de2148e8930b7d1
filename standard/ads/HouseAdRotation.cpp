#include "standard/ads/HouseAdRotation.h"

namespace standard {

HouseAdRotation::Choice HouseAdRotation::Next(std::span<const HouseAdNativeData> list, State stored, bool haveToLoad,
                                              int32_t defaultShowNum, int32_t clickedShowNum) {
    const auto length = int32_t(list.size());
    if (length == 0) return {stored.index, false, false};
    const bool inList = stored.index >= 0 && stored.index < length;
    const int32_t limit = stored.clicked ? clickedShowNum : defaultShowNum;
    if (inList && stored.shown < limit && !list[std::size_t(stored.index)].installed)
        return {stored.index, false, haveToLoad};

    // Move on to the next app that is not installed; from outside the list, from the first app.
    int32_t index = inList ? (stored.index + 1) % length : 0;
    for (int32_t tries = 0; tries < length && list[std::size_t(index)].installed; ++tries) index = (index + 1) % length;
    if (list[std::size_t(index)].installed) index = inList ? stored.index : 0;  // every app installed
    return {index, true, true};
}

}  // namespace standard
