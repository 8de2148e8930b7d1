#pragma once

#include "platform/scene/Node.h"

namespace standard::NodeExtensions {

/// Puts `parent` on `layer` and, with `includeChildren`, every node below it too (inactive ones included).
void SetLayer(platform::Node& parent, int layer, bool includeChildren = true);

}  // namespace standard::NodeExtensions
