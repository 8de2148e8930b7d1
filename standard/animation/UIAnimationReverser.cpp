/*
 * Applies one call to a whole list of animations, skipping empty entries: starting passes `true`
 * to each, and stopping toggles each one's node.
 */
#include "standard/animation/UIAnimationReverser.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "standard/animation/UIAnimation.h"

namespace standard {

void UIAnimationReverser::StartAnimation() {
    for (UIAnimation* animation : animations)
        if (animation) animation->StartAnimation(true);
}

void UIAnimationReverser::StopAnimation() {
    for (UIAnimation* animation : animations) {
        if (!animation) continue;
        // Off must come before on, so that the node ends up active.
        animation->GetNode().SetActive(false);
        animation->GetNode().SetActive(true);
    }
}

}  // namespace standard

REGISTER_COMPONENT(standard::UIAnimationReverser, Behaviour)
