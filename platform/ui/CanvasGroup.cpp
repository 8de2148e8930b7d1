/*
 * Answers alpha, interaction and raycast questions about a node by walking its parent chain afresh
 * on each call, so a changed group or a moved node counts from the next call on.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

// Walks the groups from `node` upward, stopping after one that ignores its parents; `f` returns false
// to stop early.
template <class F>
void ForEachGroup(const Node& node, F&& f) {
    for (const Node* n = &node; n; n = n->Parent()) {
        CanvasGroup* group = n->GetComponent<CanvasGroup>();
        if (!group) continue;
        if (!f(*group)) return;
        // Tested after `f`, so the group that ignores its parents still counts itself: alpha 0.5
        // under a parent group of 0.5 gives 0.5, not 0.25.
        if (group->ignoreParentGroups) return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const Node& node) {
    float a = 1;
    ForEachGroup(node, [&](CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
    bool allowed = true;
    ForEachGroup(node, [&](CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Node& node) {
    bool allowed = true;
    ForEachGroup(node, [&](CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

}  // namespace platform

REGISTER_COMPONENT(platform::CanvasGroup, Component)
