/*
 * Holds the game-wide flags and callbacks as statics, while one registered manager drives them
 * through its frame hooks. OnCreate measures the time away, Start does the daily bookkeeping, and
 * Update turns the Escape key into the back action. Static entry points check for the live manager
 * before using it, so they can be called when there is none. Start expects the overlay to have
 * subscribed to the back key by then.
 */
#include "standard/frame/GameManager.h"

#include "platform/app/Engine.h"
#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "standard/frame/Clock.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/SingleInstance.h"
#include "standard/frame/SoundManager.h"

namespace standard {

GameManager* GameManager::Instance = nullptr;
bool GameManager::pause = false;
bool GameManager::Continued = false;
bool GameManager::Playing = false;
bool GameManager::Matching = false;
bool GameManager::isGameOver = false;
bool GameManager::playedTodayGame = false;
platform::Action<> GameManager::EndLogoScreenAction;
platform::Action<> GameManager::BackButtonAction;
platform::Action<bool&> GameManager::OverlayBackKeyAction;

namespace {
// Before any scene is loaded: a quit request is never refused.
void RunOnStart(platform::Engine& engine) {
    // The hook is a static function, so quit requests are answered even when no manager exists.
    engine.quitRequestHook = &GameManager::WantsToQuit;
}
}  // namespace

void GameManager::Pause(bool value) {
    pause = value;
    // Leaving pause sets the scale to exactly 1; a different scale in use before the pause is not
    // brought back.
    platform::Time::timeScale = value ? 0.0f : 1.0f;
}

void GameManager::OnCreate() {
    if (!RegisterInstance(*this, Instance)) return;
    GetNode().SetOutlivesScene(true);
    // The app does not run while it is in the background.
    if (platform::Engine* engine = platform::Engine::Current()) engine->runInBackground = false;
    // The last access defaults to the release date, so the publishing values must be readable here.
    PlayerPrefsManager::OfflineTime = Clock::Current().Now() - PlayerPrefsManager::LastAccessDateTime();
    playedTodayGame = false;
}

void GameManager::OnDestroy() {
    ReleaseInstance(*this, Instance);
}

void GameManager::Start() {
    // A manager that did not register must not count the day a second time.
    if (Instance != this) return;
    // Every overlay below the manager has been created by its first frame.
    if (OverlayBackKeyAction.Empty())
        platform::LogError(GetNode().Path() + ": GameManager: no common overlay takes the back key (no CommonUI)");
    CheckNextDay();
}

void GameManager::Update() {
    if (Instance == this && platform::Input::GetKeyDown(platform::Key::Escape)) OnClickBackButton();
}

void GameManager::CheckNextDay() {
    // On a repeated call within the same day this return keeps the counters as they are.
    if (!PlayerPrefsManager::CheckAfterDayAccess()) return;
    // A visit on the very next day extends the run of days, say from 3 to 4; after a longer gap it
    // starts again at 1. This is settled before UpdateLastAccess replaces the stored time.
    PlayerPrefsManager::AccessDayInRowNum(
        PlayerPrefsManager::CheckVeryNextDayAccess() ? PlayerPrefsManager::AccessDayInRowNum() + 1 : 1);
    PlayerPrefsManager::UpdateLastAccess();
    PlayerPrefsManager::AccessDayNum(PlayerPrefsManager::AccessDayNum() + 1);
    PlayerPrefsManager::TodayRateApp(false);
}

void GameManager::OnClickBackButton() {
    // Stays false when nobody subscribes, so the key then goes on to BackButtonAction.
    bool handled = false;
    OverlayBackKeyAction.Invoke(handled);
    if (handled) return;
    BackButtonAction.Invoke();
}

void GameManager::LogoScreenEnded() {
    if (Instance) Instance->EndLogoScreen();
}

void GameManager::EndLogoScreen() {
    SoundManager::RestoreSoundState();
    EndLogoScreenAction.Invoke();
}

void GameManager::UpdateLastAccessAndSendNotification() {
    if (Instance) Instance->CheckNextDay();
    // Needed for same-day calls, where CheckNextDay returns before its own store, and for calls
    // without a manager.
    PlayerPrefsManager::UpdateLastAccess();
}

platform::RoutineHandle GameManager::StartStaticRoutine(platform::Routine routine) {
    if (!Instance) {
        platform::LogWarning("GameManager: StartStaticRoutine: no game manager; the routine does not run");
        return {};
    }
    // The routine is moved into the manager; the caller keeps just the handle, for
    // StopStaticRoutine.
    return Instance->StartRoutine(std::move(routine));
}

void GameManager::StopStaticRoutine(platform::RoutineHandle handle) {
    if (Instance) Instance->StopRoutine(handle);
}

void GameManager::QuitApplication() {
    if (platform::Engine* engine = platform::Engine::Current()) engine->RequestQuit();
}

void GameManager::ResetRunState() {
    pause = false;
    Continued = Playing = Matching = false;
    isGameOver = false;
    playedTodayGame = false;
    // Assigning an empty action drops every subscriber, so listeners from an earlier run are not
    // called.
    EndLogoScreenAction = platform::Action<>();
    BackButtonAction = platform::Action<>();
}

}  // namespace standard

REGISTER_COMPONENT(standard::GameManager, Behaviour)
REGISTER_STARTUP_HOOK(standard::RunOnStart);
