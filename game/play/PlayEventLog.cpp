/*
 * Turns the game's callbacks and screen changes into time-stamped entries, held in a queue for
 * readers and copied to a file when one is open. Attach hooks the world, the overlays and the play
 * screen's buttons, whose handlers end in Add. AfterFrame finds screens that appeared by comparing
 * their visibility with the last frame's. Entries are numbered over the whole run, so dropping
 * read ones from the front moves `released` on and leaves the other numbers as they were.
 */
#include "game/play/PlayEventLog.h"

#include "game/flow/IrisFailed.h"
#include "game/flow/IrisFinish.h"
#include "game/flow/LoseScreen.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/WinScreen.h"
#include "game/flow/World.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "standard/ui/LogoScreen.h"

namespace game {

PlayEventLog::~PlayEventLog() {
    if (file) std::fclose(file);
}

platform::Result<void> PlayEventLog::WriteTo(const std::string& path) {
    if (file) std::fclose(file);
    // When this fails `file` is null, so entries are still held in memory and the destructor has
    // nothing to close.
    file = std::fopen(path.c_str(), "w");
    if (!file) return platform::MakeError(path + ": the event log cannot be written");
    return {};
}

platform::Result<void> PlayEventLog::Attach(platform::Scene& scene) {
    platform::Node* root = scene.FindWithTag("MainScene");
    mainScene = root ? root->GetComponent<MainScene>() : nullptr;
    // Checked before anything is subscribed, so a failed attach leaves no handler behind.
    if (!mainScene || !mainScene->world || !mainScene->ui)
        return platform::MakeError("scene " + scene.Name() +
                                   ": no MainScene with a world and a screen registry on the node tagged "
                                   "\"MainScene\"; scripted play needs the game's main scene");
    World& world = *mainScene->world;
    // Subscribed before the scene's first frame, so these run ahead of the main scene's own handlers
    // (which it adds on that frame): a restart is logged before the load it causes.
    world.onStageLoaded += [this](int n) {
        stageLoaded = true;
        Add(PlayEvent::Stage, n);
    };
    world.onProgress += [this](float value) {
        // Only changes are logged: 0, 0, 0.5, 0.5 gives two entries. The flag lets a first value
        // of 0 through, although lastProgress starts at 0.
        if (progressSeen && value == lastProgress) return;
        progressSeen = true;
        lastProgress = value;
        Add(PlayEvent::Progress, value);
    };
    world.onClear += [this] { Add(PlayEvent::Clear); };
    world.onFail += [this] { Add(PlayEvent::Fail); };
    auto restart = [this] { Add(PlayEvent::Restart); };
    if (mainScene->irisFinish) mainScene->irisFinish->NextButtonAction += restart;
    if (mainScene->irisFailed) mainScene->irisFailed->NextButtonAction += restart;
    if (auto* win = mainScene->ui->GetScreen<WinScreen>()) win->onNextButton += restart;
    if (auto* lose = mainScene->ui->GetScreen<LoseScreen>()) lose->onNextButton += restart;
    playScreen = mainScene->ui->GetScreen<PlayScreen>();
    if (PlayScreen* play = playScreen) {
        if (play->startButton) play->startButton->onClick += [this] { Add(PlayEvent::Play); };
        if (play->hintButton) play->hintButton->onClick += [this] { Add(PlayEvent::Hint); };
    }
    return {};
}

void PlayEventLog::AfterFrame() {
    PlayScreen* play = playScreen;
    // Screens are built active and only sorted out when the first stage loads.
    if (!play || !stageLoaded) return;
    // Shown means seen: the start-up logo covers the screens while it lasts.
    bool shown = play->GetNode().ActiveInHierarchy() && !standard::LogoScreen::Active();
    if (shown && !playShown) Add(PlayEvent::Posing);
    playShown = shown;
    // Depends on `shown`, so hiding the play screen resets this too, and its return logs posing
    // before startShown.
    bool start = shown && play->startButton && play->startButton->GetNode().ActiveInHierarchy();
    if (start && !startShown) Add(PlayEvent::StartShown);
    startShown = start;
}

void PlayEventLog::End(int storedStageNumber) {
    Add(PlayEvent::End, storedStageNumber);
}

void PlayEventLog::ReleaseBefore(std::size_t i) {
    // Stops at an empty queue: with 3 entries, none released yet and i = 5, `released` ends at 3
    // and still agrees with Count().
    while (released < i && !entries.empty()) {
        entries.pop_front();
        ++released;
    }
}

void PlayEventLog::Add(PlayEvent event, double value) {
    entries.push_back({event, platform::Time::frameCount, platform::Time::time, value});
    if (!file) return;
    std::string line = Line(entries.back()) + "\n";
    std::fputs(line.c_str(), file);
    std::fflush(file);
}

std::string PlayEventLog::Line(const Entry& e) {
    char text[160];
    // The name can be printed with %s because the table holds string literals, which end in a
    // null.
    int n = std::snprintf(text, sizeof text, "{\"frame\": %lld, \"time\": %.4f, \"event\": \"%s\"",
                          static_cast<long long>(e.frame), e.time, PlayEventName(e.event).data());
    std::string line(text, std::size_t(n));
    switch (e.event) {
        case PlayEvent::Stage:
            // The value is stored as a double; the cast makes stage 3 end the line with "number":
            // 3 and not 3.000000.
            line += ", \"number\": " + std::to_string(static_cast<long long>(e.value));
            break;
        case PlayEvent::End:
            line += ", \"stageNum\": " + std::to_string(static_cast<long long>(e.value));
            break;
        case PlayEvent::Progress:
            std::snprintf(text, sizeof text, ", \"value\": %.6g", e.value);
            line += text;
            break;
        default:
            break;
    }
    return line + "}";
}

}  // namespace game
