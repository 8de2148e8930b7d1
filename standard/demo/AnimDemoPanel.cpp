/*
 * Both handlers are bound by name in Methods; an unset animator or label is skipped, though beats
 * counts regardless.
 */
#include "standard/demo/AnimDemoPanel.h"

#include <string>

#include "platform/scene/ComponentRegistry.h"

namespace standard {

void AnimDemoPanel::OnClickGoButton() {
    if (animator) animator->SetTrigger("Go");
}

void AnimDemoPanel::OnBeat() {
    ++beats;
    if (label) label->SetText("Beat " + std::to_string(beats));
}

}  // namespace standard

REGISTER_COMPONENT(standard::AnimDemoPanel, Behaviour)
