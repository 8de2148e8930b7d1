// The level editor, on the editor bar over the running game: the stage being edited is made from its
// file's text as the game makes a stage and played by the game's own world and screens. The designer
// poses the character with its grips, captures the pose as the stage's start pose, drags targets, the
// non-player character, items and props (snapped to 0.01), changes a target's radius and body part,
// adds and removes targets, undoes and redoes every edit, saves the file, and plays the stage or records
// its proof. Every edit lands in the file's text (StageFile), and the stage is made again from that text,
// so what is shown is what is saved.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/character/HandlePose.h"
#include "game/editor/EditHistory.h"
#include "game/editor/StageFile.h"
#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace platform {
class Button;
class Node;
class Text;
}  // namespace platform

namespace game {

class CheckPoint;
class MainScene;
class PlayEventLog;
class PlayRecorder;
class Stage;
class StageFigures;
class World;

class StageEditor : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("capturePoseButton", capturePoseButton);
        v("undoButton", undoButton);
        v("redoButton", redoButton);
        v("saveButton", saveButton);
        v("playButton", playButton);
        v("editButton", editButton);
        v("recordProofButton", recordProofButton);
        v("addPointButton", addPointButton);
        v("removePointButton", removePointButton);
        v("radiusUpButton", radiusUpButton);
        v("radiusDownButton", radiusDownButton);
        v("partButton", partButton);
        v("statusText", statusText);
        v("figuresText", figuresText);
        v("selectionMarker", selectionMarker);
    }

    /// What the editor works on.
    struct Session {
        /// The stage file (read, and written by a save).
        std::filesystem::path file;
        /// The text to start from (the file's, or a plain stage's for a new file).
        std::string text;
        /// The stage's number in play order: the "stage" a recorded proof sets.
        int stageNumber = 1;
        /// Runs the stage tool's measures in the background; none shows no figures.
        std::shared_ptr<StageFigures> figures;
    };

    /// Grid the placed values snap to, units.
    static constexpr float kSnap = 0.01f;
    /// How near a press must be to a target's, the friend's or a prop's centre to take it, pixels
    /// (or inside a target's radius as drawn, when that is larger).
    static constexpr float kPickPixels = 60;
    /// Radius step of the radius buttons, and the smallest radius they leave, units.
    static constexpr float kRadiusStep = 0.01f;
    static constexpr float kMinRadius = 0.03f;
    /// A recorded proof's first step waits at least this long after the play screen is seen, seconds.
    static constexpr float kFirstStepWaitSeconds = 0.3f;

    /// Starts editing in the scene that holds the game's main scene: reads the session's text into the
    /// world as the stage to play. The error says what is missing.
    platform::Result<void> Open(Session session);

    /// The editor's controls; the buttons call these.
    void OnClickCapturePoseButton();
    void OnClickUndoButton();
    void OnClickRedoButton();
    void OnClickSaveButton();
    void OnClickPlayButton();
    void OnClickEditButton();
    void OnClickRecordProofButton();
    void OnClickAddPointButton();
    void OnClickRemovePointButton();
    void OnClickRadiusUpButton();
    void OnClickRadiusDownButton();
    void OnClickPartButton();

    void OnCreate() override;
    void OnDestroy() override;
    /// Picks and drags targets and props, Ctrl+Z / Ctrl+Y / Ctrl+S, the figures' progress.
    void Update() override;
    /// Feeds the proof recorder; keeps the selection's ring over it.
    void LateUpdate() override;

    const StageFile& File() const { return file; }
    const std::string& Status() const { return status; }
    /// What a press would take: a target (its index) or a node the file places.
    struct Selection {
        int target = -1;
        std::vector<std::string> node;  // names below the stage's root
        bool Empty() const { return target < 0 && node.empty(); }
    };
    const Selection& Selected() const { return selected; }
    /// The stage being shown; null before the first frame.
    Stage* LiveStage() const { return live; }
    enum class Mode { Edit, Play, Record };
    Mode CurrentMode() const { return mode; }

    platform::Button* capturePoseButton = nullptr;
    platform::Button* undoButton = nullptr;
    platform::Button* redoButton = nullptr;
    platform::Button* saveButton = nullptr;
    platform::Button* playButton = nullptr;
    platform::Button* editButton = nullptr;
    platform::Button* recordProofButton = nullptr;
    platform::Button* addPointButton = nullptr;
    platform::Button* removePointButton = nullptr;
    platform::Button* radiusUpButton = nullptr;
    platform::Button* radiusDownButton = nullptr;
    platform::Button* partButton = nullptr;
    platform::Text* statusText = nullptr;
    platform::Text* figuresText = nullptr;
    /// Drawn over the selected target or prop while editing (a node on the bar's overlay canvas).
    platform::Node* selectionMarker = nullptr;

private:
    // The stage is made again from the file's text and reset; then `pose` (when given) is put back.
    platform::Result<void> Rebuild(const std::optional<HandlePose>& pose);
    platform::Routine RestorePoseRoutine(HandlePose pose);
    // An edit of the text: applied (or refused with its message) and recorded for undo.
    bool Edit(const std::function<platform::Result<void>(StageFile&)>& change, const std::string& what);
    void ShowState(const EditState& state);
    void SetStatus(std::string text, bool error = false);
    void UpdateButtons();
    // The names of `node`'s path below the live stage's root.
    std::vector<std::string> PathOf(const platform::Node& node) const;
    platform::Node* SelectedNode() const;
    void Pick(platform::vec2 screen);
    void DragTo(platform::vec2 screen);
    void Drop();
    void OnGripPressed();
    void OnGripReleased();
    void ChangeRadius(CheckPoint& point, float step);
    // From editing to a test play that Edit ends, back in the pose it started from.
    void EnterPlay();
    void OnVerdict(bool cleared);
    void WriteProof();
    bool WorldPoint(platform::vec2 screen, platform::vec3& out) const;

    Session session;
    StageFile file;
    std::string savedText;
    EditHistory history;
    MainScene* mainScene = nullptr;
    World* world = nullptr;
    Stage* live = nullptr;
    platform::Node* liveTemplate = nullptr;
    Mode mode = Mode::Edit;
    std::string status;
    Selection selected;
    bool dragging = false;
    platform::vec3 grabOffset{0};      // node's world position minus the pointer's at the press
    platform::vec3 dragStartWorld{0};  // where the dragged node was at the press
    HandlePose posePressed;
    bool gripPressed = false;
    HandlePose posePlayed;  // the pose a play started from
    std::unique_ptr<PlayEventLog> events;
    std::unique_ptr<PlayRecorder> recorder;
    std::string figuresShown;
    bool figuresStarted = false;
    platform::ActionToken pressToken = 0, releaseToken = 0;
    platform::RoutineHandle restoreRoutine;
};

}  // namespace game
