/*
 * Passes each settings row its caption, icon, colours and click handler once, at creation; a null
 * row is skipped, so either can be used alone.
 */
#include "standard/ui/SettingsLinks.h"

#include "platform/scene/ComponentRegistry.h"
#include "standard/frame/PublishManager.h"
#include "standard/ui/CommonUI.h"
#include "standard/ui/SettingsButton.h"

namespace standard {

namespace {
constexpr platform::Color kRateIconColor{1.0f, 0.77f, 0.19f, 1};
constexpr platform::Color kPolicyIconColor{0.54f, 0.59f, 0.66f, 1};
constexpr platform::Color kNameColor{0.11f, 0.15f, 0.2f, 1};
}  // namespace

void SettingsLinks::OnCreate() {
    if (rateRow)
        rateRow->Init(
            rateName, rateIcon,
            [] {
                // Checked at the click, not at creation, so the overlay may appear or go after the
                // row is wired.
                if (CommonUI::Instance) CommonUI::ShowRateAppScreen();
            },
            kRateIconColor, kNameColor);
    if (policyRow)
        policyRow->Init(
            policyName, policyIcon, [] { PublishManager::OpenPolicyPage(); }, kPolicyIconColor, kNameColor);
}

}  // namespace standard

REGISTER_COMPONENT(standard::SettingsLinks, Behaviour)
