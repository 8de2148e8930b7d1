/*
 * Derives the bar from the running click count, so no separate position is kept.
 */
#include "standard/demo/UiDemoPanel.h"

#include <algorithm>
#include <string>

#include "platform/scene/ComponentRegistry.h"

namespace standard {

void UiDemoPanel::OnClickStepButton() {
    ++clicks;
    int n = std::max(steps, 1);
    // With 10 steps there are 11 positions: press 10 gives 100%, press 11 gives 0%.
    int step = clicks % (n + 1);
    if (bar) bar->SetFillAmount(float(step) / float(n));
    if (label)
        label->SetText("Pressed " + std::to_string(clicks) + (clicks == 1 ? " time" : " times") +
                       ", bar at " + std::to_string(step * 100 / n) + "%");
}

}  // namespace standard

REGISTER_COMPONENT(standard::UiDemoPanel, Behaviour)
