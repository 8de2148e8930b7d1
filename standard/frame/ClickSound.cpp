/*
 * Hooks the sound onto the button of the same node once, at creation.
 */
#include "standard/frame/ClickSound.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "standard/frame/SoundManager.h"

namespace standard {

void ClickSound::OnCreate() {
    platform::Button* button = GetComponent<platform::Button>();
    if (!button) {
        platform::LogWarning(GetNode().Path() + ": ClickSound: no Button on this node; nothing plays");
        return;
    }
    // The sound is copied here, so changing the field later does not alter this button.
    button->onClick += [played = sound] { SoundManager::PlayOneShot(played); };
}

REGISTER_COMPONENT(ClickSound, Behaviour)

}  // namespace standard
