/*
 * Walks the subtree depth first, each parent before its children; without includeChildren it stops
 * at the first node.
 */
#include "standard/util/NodeExtensions.h"

namespace standard::NodeExtensions {

void SetLayer(platform::Node& parent, int layer, bool includeChildren) {
    parent.SetLayer(layer);
    if (!includeChildren) return;
    for (platform::Node* child : parent.Children()) SetLayer(*child, layer, true);
}

}  // namespace standard::NodeExtensions
