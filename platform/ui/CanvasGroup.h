// Group settings for a UI subtree: opacity multiplies down through nested groups, and a group can make
// its subtree non-interactive or transparent to pointer hits.
#pragma once

#include "platform/scene/Component.h"

namespace platform {

class Node;

class CanvasGroup : public Component {
public:
    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

    /// Product of the opacities (clamped to 0..1) of the groups on `node` and above it, up to a group that
    /// ignores its parents.
    static float GroupAlpha(const Node& node);
    /// False when a group on `node` or above it is not interactable.
    static bool AllowsInteraction(const Node& node);
    /// False when a group on `node` or above it does not block pointer hits.
    static bool AllowsRaycasts(const Node& node);

    /// Opacity 0..1 of the subtree.
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace platform
