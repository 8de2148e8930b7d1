// The page shown while the player poses: the start button (hidden until a grip has been released once),
// the hint button that reveals the target-pose preview, the progress gauge, and the undo button that
// puts the pose back as it was before the last drag (hidden until the first drag of a stage).
#pragma once

#include <vector>

#include "game/character/HandlePose.h"
#include "platform/core/Action.h"
#include "standard/ui/BaseScreen.h"

namespace platform {
class Animator;
class Button;
class Node;
class Scene;
class Text;
}  // namespace platform

namespace game {

class KissGauge;

class PlayScreen : public standard::BaseScreen {
public:
    template <class V>
    void Fields(V& v) {
        v("onStartButton", onStartButton);
        v("startButton", startButton);
        v("hintButton", hintButton);
        v("preview", preview);
        v("startButtonAni", startButtonAni);
        v("kissGauge", kissGauge);
        v("undoButton", undoButton);
        v("poseUndo", poseUndo);
        v("stageNumber", stageNumber);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickStartButton", &PlayScreen::OnClickStartButton);
        m("OnClickHintButton", &PlayScreen::OnClickHintButton);
        m("ShowStartButton", &PlayScreen::ShowStartButton);
        m("OnClickUndoButton", &PlayScreen::OnClickUndoButton);
    }

    /// Finds the gauge and listens to the start and hint buttons and to the grips' releases.
    void OnCreate() override;
    void OnDestroy() override;
    /// Clears playerMove and the pose undo, hides the preview, the start and undo buttons, shows the hint
    /// button and the stored stage number.
    void Init() override;
    void Show() override;
    void OnClickBackButton() override {}

    /// "End" to the start button's animator, raises onStartButton, shows the gauge, hides the hint button
    /// and the stage's instruction text (the first active node tagged "TextBox").
    void OnClickStartButton();
    /// Hides the hint button and shows the preview.
    void OnClickHintButton();
    /// Shows the start button; the grips call it at the first release after Init.
    void ShowStartButton();
    /// Puts the live player's pose back as it was before the last drag; hides the button when no
    /// earlier pose is left.
    void OnClickUndoButton();
    /// Resets the gauge and hides it.
    void InitGauge();
    /// The first release of a grip after Init: sets playerMove and shows the start button of the play
    /// screen that the "MainScene" node's registry holds (none without that node).
    static void OnGripReleased(platform::Scene& scene);

    platform::Action<> onStartButton;
    platform::Button* startButton = nullptr;
    platform::Button* hintButton = nullptr;
    /// The target-pose picture.
    platform::Node* preview = nullptr;
    platform::Animator* startButtonAni = nullptr;
    KissGauge* kissGauge = nullptr;
    platform::Button* undoButton = nullptr;
    /// Off where another control undoes the pose (the level editor's).
    bool poseUndo = true;
    /// "Stage 5": the number of the stage being played.
    platform::Text* stageNumber = nullptr;

    /// False after every Init; set by the grips at the first release of a handle.
    static inline bool playerMove = false;

private:
    // A drag that moved the pose leaves the pose from before it on the stack.
    void OnGripPressed();
    void OnGripReleasedForUndo();

    platform::ActionToken releaseToken = 0;
    platform::ActionToken pressToken = 0;
    platform::ActionToken undoReleaseToken = 0;
    // run-time state, not read from content
    std::vector<HandlePose> poseHistory;
    HandlePose pressedPose;
    bool pressed = false;
};

}  // namespace game
