// The controller of play, on the scene root tagged "MainScene": loads the stage whose number the settings
// store holds ("StageNum", 1 when absent), passes the player from the title to the play screen, and on
// the world's clear or fail advances the number (on a clear) and plays the matching iris; the iris's
// next control loads the stage again.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace game {

class IrisFailed;
class IrisFinish;
class MainUI;
class World;

class MainScene : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("world", world);
        v("ui", ui);
        v("irisFinish", irisFinish);
        v("irisFailed", irisFailed);
    }
    template <class M>
    void Methods(M& m) {
        m("StartGame", &MainScene::StartGame);
        m("Restart", &MainScene::Restart);
    }

    /// The settings key of the stage number.
    static constexpr const char* kStageNumKey = "StageNum";

    /// Starts the analytics service; finds the world and the screen registry below.
    void OnCreate() override;
    /// Wires the screens, the world and the irises, then starts InitRoutine.
    void Start() override;
    /// Loads the stored stage (a clear's number still waiting to be written is written first) and resets
    /// the screens.
    void Init();
    /// Title hidden, play screen shown, the player's grips shown.
    void StartGame();
    /// Init, then the title (which passes straight on to StartGame).
    void Restart();
    /// Shows the victory effect and plays the clear iris; once this frame is drawn, sends "Stage n" to
    /// analytics and stores n + 1.
    void OnStageClear();
    /// Plays the fail iris; the stored number stays.
    void OnStageFail();
    /// Waits one frame, then Init and the title.
    platform::Routine InitRoutine();

    /// The stored stage number (1 when absent).
    static int StoredStageNumber();

    World* world = nullptr;
    MainUI* ui = nullptr;
    IrisFinish* irisFinish = nullptr;
    IrisFailed* irisFailed = nullptr;

private:
    // One verdict per attempt: a second clear or fail before the next Init stores nothing and plays
    // no second iris.
    bool judged = false;
};

}  // namespace game
