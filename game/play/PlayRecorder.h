// Writes down what a player does in a window as a play script that replays the attempt: a press on a
// grip and its release become a drag of that part to where its handle ended, a press on any other UI
// element a tap of it, the back key a key step, with waits for the time in between. The script ends by
// waiting for the verdict the attempt saw, so a replay checks that it comes out the same.
#pragma once

#include "game/play/PlayScript.h"

namespace platform {
class Scene;
}

namespace game {

class IKHandleUI;
class PlayEventLog;

class PlayRecorder {
public:
    PlayRecorder(platform::Scene& scene, const PlayEventLog& log) : scene(scene), log(log) {}

    /// The screen the attempt is played on and the stage number it starts from.
    void Begin(PlayScript::WindowSize window, int stageNumber);
    /// After every frame: the pointer's and keys' changes in it.
    void AfterFrame();
    /// The attempt so far as a script.
    PlayScript Script() const;

private:
    void AddWaitUntil(double time);

    platform::Scene& scene;
    const PlayEventLog& log;
    PlayScript script;
    double lastStepEnd = 0;  // game seconds when the last recorded step was over
    double pressTime = 0;
    IKHandleUI* pressedGrip = nullptr;
    BodyPart pressedPart = BodyPart::None;
    std::string pressedElement;
};

}  // namespace game
