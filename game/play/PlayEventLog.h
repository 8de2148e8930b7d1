// What happens in a game run, as scripts wait for it and --events writes it: one JSON object a line,
// each with the frame and the game time it happened at. It listens to the game's own events (world,
// buttons, overlays) and, after each frame, looks for screens that appeared.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "game/play/PlayEvent.h"
#include "platform/core/Result.h"

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace game {

class MainScene;
class PlayScreen;

class PlayEventLog {
public:
    struct Entry {
        PlayEvent event;
        std::int64_t frame;
        /// Game seconds since the start.
        double time;
        /// stage: its number; progress: the value; end: the stored stage number.
        double value;
    };

    PlayEventLog() = default;
    ~PlayEventLog();
    PlayEventLog(const PlayEventLog&) = delete;
    PlayEventLog& operator=(const PlayEventLog&) = delete;

    /// Writes every entry to `path` as well, one line each, flushed as it happens.
    platform::Result<void> WriteTo(const std::string& path);
    /// Listens to the game under the scene's node tagged "MainScene"; call before the first frame so
    /// the first stage load is heard. Must outlive the scene's run.
    platform::Result<void> Attach(platform::Scene& scene);
    /// After every frame: the play screen (once no start-up logo covers it) or its start button shown
    /// since the last frame.
    void AfterFrame();
    /// The last entry: the run is over, with this stored stage number.
    void End(int storedStageNumber);

    /// Entries added so far, those let go included; entry i (0-based over the run) is At(i).
    std::size_t Count() const { return released + entries.size(); }
    /// Entry `i`, one of those still held (FirstHeld() <= i < Count()).
    const Entry& At(std::size_t i) const { return entries[i - released]; }
    /// The first entry still held.
    std::size_t FirstHeld() const { return released; }
    /// Lets go of the entries before `i`, which their reader is done with (the file has them all), so
    /// a long scripted run holds only what its runner has not read yet.
    void ReleaseBefore(std::size_t i);
    /// The entry as its log line (no newline).
    static std::string Line(const Entry& entry);

private:
    void Add(PlayEvent event, double value = 0);

    std::deque<Entry> entries;
    std::size_t released = 0;  // entries let go from the front
    std::FILE* file = nullptr;
    MainScene* mainScene = nullptr;
    PlayScreen* playScreen = nullptr;  // looked up once: the registry's lookup by type name is not cheap
    bool stageLoaded = false;
    bool playShown = false;
    bool startShown = false;
    bool progressSeen = false;
    float lastProgress = 0;
};

}  // namespace game
