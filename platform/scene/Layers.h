// The project's layer table: 32 layers, numbered 0-31, with names from content/project.json.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

/// Bit mask of layers: bit n set means layer n counts. 0 matches nothing; ~0u matches everything.
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = ~LayerMask(0);

class Layers {
public:
    /// Layer number of `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of layer `layer`; empty for unnamed or out-of-range layers.
    static const std::string& LayerToName(int layer);
    /// Mask with the named layers set; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// Names layer `layer` (0-31).
    static void SetName(int layer, std::string name);
    /// Back to the built-in table: 0 "Default", 5 "UI".
    static void Reset();
};

}  // namespace platform
