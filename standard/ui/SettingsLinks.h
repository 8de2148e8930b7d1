// The settings panel's rows beyond its own controls: rating the game (the common overlay's rate-app
// screen) and the privacy policy (opened only with a network, else the internet caution).
#pragma once

#include <memory>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Sprite.h"

namespace standard {

class SettingsButton;

class SettingsLinks : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("rateRow", rateRow);
        v("policyRow", policyRow);
        v("rateIcon", rateIcon);
        v("policyIcon", policyIcon);
    }

    static constexpr const char* rateName = "Rate this game";
    static constexpr const char* policyName = "Privacy policy";

    /// Names the rows and hooks their clicks.
    void OnCreate() override;
    bool HasFrameHooks() const override { return false; }

    SettingsButton* rateRow = nullptr;
    SettingsButton* policyRow = nullptr;
    std::shared_ptr<platform::Sprite> rateIcon;
    std::shared_ptr<platform::Sprite> policyIcon;
};

}  // namespace standard
