// The settings panel: the sound switch, the maker's social pages and a back button. A tap on the
// panel's backdrop (the node named "Blind") closes it like the back button.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/RaycastResult.h"
#include "platform/ui/Sprite.h"
#include "standard/ui/BaseScreen.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace standard {

class SettingsScreen : public BaseScreen {
public:
    template <class V>
    void Fields(V& v) {
        v("BackButton", BackButton);
        v("SoundButton", SoundButton);
        v("SoundImage", SoundImage);
        v("SoundOn", SoundOn);
        v("SoundOff", SoundOff);
        v("FacebookButton", FacebookButton);
        v("InstagramButton", InstagramButton);
        v("TwitterButton", TwitterButton);
    }

    /// The node name whose tap closes the panel.
    static constexpr const char* blindName = "Blind";

    /// Wires Back, the sound button and the three network buttons.
    void OnCreate() override;
    /// Shows the picture of the stored sound switch.
    void OnEnable() override;
    /// The tap outside.
    void Update() override;

    void Init() override {}
    void Show() override;
    /// Hides the panel.
    void OnClickBackButton() override;
    void OnClickSoundButton();

    platform::Button* BackButton = nullptr;
    platform::Button* SoundButton = nullptr;
    platform::Image* SoundImage = nullptr;
    std::shared_ptr<platform::Sprite> SoundOn;
    std::shared_ptr<platform::Sprite> SoundOff;
    platform::Button* FacebookButton = nullptr;
    platform::Button* InstagramButton = nullptr;
    platform::Button* TwitterButton = nullptr;

private:
    std::vector<platform::RaycastResult> touchResults;
};

}  // namespace standard
