// Put on a button inside a screen registry's canvas: a click shows the registry's screen of the class
// named by `screenName` (e.g. the play screen's settings button opens "SettingsScreen").
#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace standard {

class ShowScreenButton : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("screenName", screenName);
    }

    /// Subscribes to the click of the button on the same node (a missing button is logged).
    void OnCreate() override;
    bool HasFrameHooks() const override { return false; }
    /// Shows the screen; a registry or screen that is not there is logged.
    void Open();

    std::string screenName;
};

}  // namespace standard
