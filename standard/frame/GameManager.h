// The app-lifecycle manager: the global game flags, the once-a-day access bookkeeping, the back key
// (to the common overlays first, then BackButtonAction), the end of the logo screen, routines run on
// behalf of objects that may be deactivated, and quitting. Its node outlives scene unloads; every quit
// request is granted (the engine's quit-request hook, set when an engine starts).
// The overlays and the logo screen live in the ui folder above this one, so they reach the manager,
// never the other way round: the overlay takes the back key through OverlayBackKeyAction, and the logo
// screen's end arrives through LogoScreenEnded.
#pragma once

#include "platform/core/Action.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"
#include "standard/frame/GameMode.h"

namespace standard {

class GameManager : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("gameMode", gameMode);
        v("ShowAllObstaglesGizmos", ShowAllObstaglesGizmos);
    }

    static GameManager* Instance;

    static bool Pause() { return pause; }
    /// Stores the flag and sets the time scale to 0 (paused) or 1 (not paused).
    static void Pause(bool value);
    static bool Continued;
    static bool Playing;
    static bool Matching;
    static bool IsGameOver() { return isGameOver; }
    static bool PlayedTodayGame() { return playedTodayGame; }
    /// Raised when the logo screen ends, after the stored sound switch applies again.
    static platform::Action<> EndLogoScreenAction;
    /// Raised by the back key when no common overlay took it.
    static platform::Action<> BackButtonAction;
    /// Raised first by the back key; the live common overlay subscribes, and sets the flag when it
    /// closed one of its dialogs. Not cleared by ResetRunState: its subscriber leaves on its own.
    static platform::Action<bool&> OverlayBackKeyAction;

    /// Called by the logo screen when it deactivates itself: the live manager ends the logo.
    static void LogoScreenEnded();

    /// Registers (a second manager deactivates its node), marks its node to outlive its scene and
    /// measures the time since the last day of use.
    void OnCreate() override;
    /// The once-a-day access check; a frame whose overlay never subscribed to the back key is reported.
    void Start() override;
    /// The back key.
    void Update() override;
    void OnDestroy() override;

    /// The next-day check, then the current time stored as the last access.
    static void UpdateLastAccessAndSendNotification();
    /// Runs `routine` on the manager, so it goes on when its caller's node is deactivated. Without a
    /// manager the routine is dropped with a warning.
    static platform::RoutineHandle StartStaticRoutine(platform::Routine routine);
    /// Stops a routine StartStaticRoutine started (its owner going away before it ends); an empty or
    /// finished handle, or no game manager, is ignored.
    static void StopStaticRoutine(platform::RoutineHandle handle);
    /// Asks the engine to quit.
    static void QuitApplication();
    /// The quit-request answer: always yes.
    static bool WantsToQuit() { return true; }
    /// Forgets the flags and callbacks (a fresh run in tests).
    static void ResetRunState();

    GameMode gameMode = GameMode::Infinity;
    /// A debug switch nothing reads.
    bool ShowAllObstaglesGizmos = false;

private:
    void EndLogoScreen();
    void OnClickBackButton();
    void CheckNextDay();

    static bool pause;
    static bool isGameOver;
    static bool playedTodayGame;
};

}  // namespace standard
