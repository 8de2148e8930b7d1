// The logic of the UI demo screen (content/scenes/ui-demo.json): each press of its button fills the bar
// one step further, wrapping back to empty, and writes the count into the label.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace standard {

class UiDemoPanel : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("bar", bar);
        v("steps", steps);
        v("clicks", clicks);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickStepButton", &UiDemoPanel::OnClickStepButton);
    }

    /// One step: the bar gains 1 / steps of its length (empty again after full), the label the count.
    void OnClickStepButton();

    platform::Text* label = nullptr;
    platform::Image* bar = nullptr;
    /// Presses from empty to full; at least 1.
    int steps = 10;
    int clicks = 0;
};

}  // namespace standard
