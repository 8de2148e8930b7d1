// A full-screen page of the UI, kept by a BaseUI registry.
#pragma once

#include "platform/scene/Behaviour.h"

namespace standard {

class BaseScreen : public platform::Behaviour {
public:
    /// Resets the screen to its starting state (the registry deactivates the node right after).
    virtual void Init() = 0;
    /// Makes the screen visible and starts what it shows; activating its own node is the screen's job.
    virtual void Show() = 0;
    /// Deactivates the screen's node (and with it every child and every routine on them).
    virtual void Hide();
    /// What the screen does when the device's back key reaches it (may be nothing).
    virtual void OnClickBackButton() = 0;
};

}  // namespace standard
