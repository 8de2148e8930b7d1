// The start-up logo: shown by the common overlay when it is created, it hides itself after showTime
// seconds of real time and then raises DeactivateAction (the game manager ends the logo silence there).
#pragma once

#include "platform/core/Action.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace standard {

class LogoScreen : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("showTime", showTime);
    }

    static LogoScreen* Instance;
    /// The live logo screen's node is active in the hierarchy.
    static bool Active();

    /// Registers; a second logo screen deactivates its node.
    void OnCreate() override;
    /// Starts the deactivate routine.
    void Start() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    /// Seconds of real time the logo shows.
    float showTime = 2;
    platform::Action<> DeactivateAction;

private:
    platform::Routine DeactivateRoutine();
};

}  // namespace standard
