/*
 * Edits a stage as JSON text while the stage itself stands in the running main scene. A button or
 * a drag becomes a change to a copy of the file's text; Edit then has Rebuild make a whole new
 * stage from that text, and pushes text and pose to the undo history. Since a rebuild replaces the
 * live stage, selections are kept as an index or a path of names, and what an edit needs from live
 * nodes is read beforehand. Open must succeed before the buttons have anything to work on. The
 * mode decides what input and verdicts mean: editing, test play, or recording a proof.
 */
#include "game/editor/StageEditor.h"

#include <algorithm>
#include <cmath>

#include "game/character/ActorNew.h"
#include "game/character/IKHandleUI.h"
#include "game/character/StartHandleSet.h"
#include "game/editor/AtomicFile.h"
#include "game/editor/StageFigures.h"
#include "game/flow/IrisFailed.h"
#include "game/flow/IrisFinish.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/Stage.h"
#include "game/flow/World.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/CheckPointsSet.h"
#include "game/goals/Item.h"
#include "game/goals/NpcActor.h"
#include "game/goals/TargetStar.h"
#include "game/play/LivePlayer.h"
#include "game/play/PlayEventLog.h"
#include "game/play/PlayRecorder.h"
#include "platform/app/Input.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "standard/util/BehaviourExtensions.h"

namespace game {

using platform::Input;
using platform::Key;
using platform::MakeError;
using platform::Node;
using platform::Result;
using platform::vec2;
using platform::vec3;

namespace {

// Nearest multiple of kSnap. std::round sends halves away from zero, so positions left and right
// of the origin snap symmetrically.
float Snap(float value) {
    return std::round(value / StageEditor::kSnap) * StageEditor::kSnap;
}

// The order the part button steps through.
constexpr BodyPart kPartCycle[] = {BodyPart::HandLeft,  BodyPart::HandRight, BodyPart::FootLeft,
                                   BodyPart::FootRight, BodyPart::Head,      BodyPart::Body,
                                   BodyPart::UpperBody};

// A button the scene does not wire is skipped, so a layout may leave any of them out.
void SetShown(platform::Button* button, bool shown) {
    if (button) button->GetNode().SetActive(shown);
}

}  // namespace

// Connects the controls only; no stage exists until Open. The two grip events are static, shared
// by all grips, so their tokens are kept for OnDestroy.
void StageEditor::OnCreate() {
    auto wire = [](platform::Button* button, auto handler) {
        if (button) button->onClick += handler;
    };
    wire(capturePoseButton, [this] { OnClickCapturePoseButton(); });
    wire(undoButton, [this] { OnClickUndoButton(); });
    wire(redoButton, [this] { OnClickRedoButton(); });
    wire(saveButton, [this] { OnClickSaveButton(); });
    wire(playButton, [this] { OnClickPlayButton(); });
    wire(editButton, [this] { OnClickEditButton(); });
    wire(recordProofButton, [this] { OnClickRecordProofButton(); });
    wire(addPointButton, [this] { OnClickAddPointButton(); });
    wire(removePointButton, [this] { OnClickRemovePointButton(); });
    wire(radiusUpButton, [this] { OnClickRadiusUpButton(); });
    wire(radiusDownButton, [this] { OnClickRadiusDownButton(); });
    wire(partButton, [this] { OnClickPartButton(); });
    pressToken = IKHandleUI::onAnyPress += [this] { OnGripPressed(); };
    releaseToken = IKHandleUI::onAnyRelease += [this] { OnGripReleased(); };
}

// The static events can outlive this component, and their handlers hold `this`: left connected,
// the next grip press would call into a destroyed editor.
void StageEditor::OnDestroy() {
    IKHandleUI::onAnyPress -= pressToken;
    IKHandleUI::onAnyRelease -= releaseToken;
}

// Finds the main scene, reads the text, connects the listeners, then builds the stage. The order
// matters: the history needs its first entry before Rebuild starts the routine that fills in that
// entry's pose, and the mode becomes Edit only once a stage stands.
Result<void> StageEditor::Open(Session opened) {
    session = std::move(opened);
    Node* root = GetScene().FindWithTag("MainScene");
    mainScene = root ? root->GetComponent<MainScene>() : nullptr;
    world = mainScene ? mainScene->world : nullptr;
    if (!world || !mainScene->ui)
        return MakeError("the editor needs the game's main scene (a MainScene with its world)");
    // The stage is built from the session's text, which need not match the file on disk. What the
    // disk holds is read separately below, into savedText.
    auto read = StageFile::FromText(session.file.string(), session.text);
    if (!read) return MakeError(read.ErrorMessage());
    file = std::move(read).Value();
    // The error_code overload reports a missing file as false instead of throwing, so a stage that
    // was never saved opens too.
    std::error_code ec;
    if (std::filesystem::is_regular_file(session.file, ec))
        if (auto onDisk = StageFile::Read(session.file)) savedText = onDisk->Text();

    // The editor's own undo covers the pose; the play screen's would undo behind its back.
    if (PlayScreen* play = mainScene->ui->GetScreen<PlayScreen>()) {
        play->poseUndo = false;
        // The game's own START while editing is a test play too: Edit comes back to this pose.
        if (play->startButton)
            play->startButton->onClick += [this] {
                // The mode test keeps a recording intact: START pressed in Record mode must not
                // turn the attempt into a plain test play.
                if (mode == Mode::Edit) EnterPlay();
            };
    }
    // Made before any recording, since each PlayRecorder is given a reference to this log.
    events = std::make_unique<PlayEventLog>();
    if (auto attached = events->Attach(GetScene()); !attached) return attached;
    world->onClear += [this] { OnVerdict(true); };
    world->onFail += [this] { OnVerdict(false); };

    (void)platform::SettingsStore::Shared().SetInt(MainScene::kStageNumKey, session.stageNumber);
    // The entry is marked as having no pose because the character does not exist yet;
    // RestorePoseRoutine fills it in once the stage has settled.
    history.Reset({file.Text(), {}, false});
    // The main scene loads the stage on its own first frames; it finds this one in the world.
    if (auto built = Rebuild(std::nullopt); !built) return built;
    mode = Mode::Edit;
    UpdateButtons();
    SetStatus("Editing " + session.file.filename().string());
    return {};
}

// Builds a stage from the file's current text and puts it in the place of the live one. The
// character's pose follows later, through a routine. On an error the new tree is destroyed and
// `live` still names the former stage; putting the text back is the caller's part, as Edit does.
Result<void> StageEditor::Rebuild(const std::optional<HandlePose>& pose) {
    platform::Scene& store = platform::AssetDatabase::TemplateStore();
    auto built = platform::ContentLoader::LoadTree(file.Name(), file.Text(), store);
    if (!built) return MakeError(built.ErrorMessage());
    Stage* source = built.Value()->GetComponent<Stage>();
    if (!source) {
        // The loaded tree belongs to the template store, so each way out that does not keep it has
        // to destroy it here.
        store.DestroyImmediate(*built.Value());
        return MakeError(file.Name() + ": the root node carries no Stage");
    }
    // The old stage goes out of sight first: a stage's creation looks up scene-wide nodes (its
    // instruction text by tag), which must be its own, not those of the one it replaces.
    for (const auto& [key, cached] : world->StageCache()) cached->GetNode().SetActive(false);
    Stage* made = platform::Instantiate(*source, &world->GetNode(), true);
    if (!made) {
        store.DestroyImmediate(*built.Value());
        return MakeError(file.Name() + ": the stage could not be made");
    }
    made->GetNode().SetActive(false);  // the world shows it at its next Init
    // Every number the world can be asked for serves this stage, so the game's own flow (a next
    // button after a verdict) never brings up another one.
    int count = std::max<int>(1, int(world->stagePrefabs.size()));
    // After the first rebuild all the keys hold the same stage, so with three keys
    // SetStageInstance hands back one pointer three times. The list keeps it once, and it is
    // destroyed once.
    std::vector<Stage*> replaced;
    for (int key = 1; key <= count; ++key)
        if (Stage* before = world->SetStageInstance(key, *made);
            before && before != made && std::find(replaced.begin(), replaced.end(), before) == replaced.end())
            replaced.push_back(before);
    for (Stage* old : replaced) {
        old->GetNode().SetActive(false);
        GetScene().Destroy(old->GetNode());
    }
    // The former template goes only after its successor is loaded and instantiated. The new one is
    // held in liveTemplate until the next rebuild.
    if (liveTemplate) store.DestroyImmediate(*liveTemplate);
    liveTemplate = built.Value();
    // On the first build the main scene is still about to load the stage by itself, so only later
    // builds restart it.
    bool first = live == nullptr;
    live = made;
    // The drag and the selection belonged to the stage just replaced. Callers that want the
    // selection to survive save it before the call and set it again after.
    selected = {};
    dragging = false;
    if (!first) {
        (void)platform::SettingsStore::Shared().SetInt(MainScene::kStageNumKey, session.stageNumber);
        // A rebuild can follow a verdict, whose iris would otherwise still cover the restarted
        // stage.
        if (mainScene->irisFinish) mainScene->irisFinish->Hide();
        if (mainScene->irisFailed) mainScene->irisFailed->Hide();
        mainScene->Restart();
    }
    // A missing pose is passed on as an empty HandlePose, which the routine recognises by its
    // `has` flags.
    standard::BehaviourExtensions::RestartRoutine(*this, restoreRoutine,
                                                  RestorePoseRoutine(pose.value_or(HandlePose{})));
    return {};
}

// The pose is taken by value because the coroutine outlives the call that started it; a reference
// would dangle after the first wait.
platform::Routine StageEditor::RestorePoseRoutine(HandlePose pose) {
    // The stage resets its character a moment after it is shown (and, the first time, after the main
    // scene's first frames); the pose goes back after that.
    co_await platform::WaitForSeconds{World::kInitStageDelay + 0.1f};
    co_await platform::NextFrame{};
    // Read after the waits, not before, so that the pose goes to the stage that is live now.
    ActorNew* player = live ? live->playerActor : nullptr;
    if (!player) co_return;
    if (session.figures) {
        // The starting pose's verdict presses the body grip where the reset put it.
        if (Node* body = player->GetHandle(BodyPart::Body))
            session.figures->SetBodyStart(body->Position().x, body->Position().y);
        // Only the first stage asks for the figures here; afterwards a save does.
        if (!figuresStarted) session.figures->Refresh();
        figuresStarted = true;
    }
    // With no part marked there is nothing to restore, and the character keeps the start pose the
    // stage gave it.
    bool any = std::any_of(pose.has.begin(), pose.has.end(), [](bool b) { return b; });
    if (any) pose.ApplyTo(*player);
    // Completes an entry that was stored without a pose, such as the one from Open. Without this,
    // undoing the first grip drag would find no pose to go back to.
    if (!history.Current().hasPose) {
        history.Current().pose = HandlePose::Of(*player);
        history.Current().hasPose = true;
    }
}

// The text is kept and logged even when the scene has no status label.
void StageEditor::SetStatus(std::string text, bool error) {
    status = std::move(text);
    if (error)
        platform::LogError("editor: " + status);
    else
        platform::Log("editor: " + status);
    if (statusText) statusText->SetText(status);
}

// The Edit button is the opposite of all the others: it is the one way out of both Play and
// Record.
void StageEditor::UpdateButtons() {
    bool editing = mode == Mode::Edit;
    for (platform::Button* b :
         {capturePoseButton, undoButton, redoButton, saveButton, playButton, recordProofButton,
          addPointButton, removePointButton, radiusUpButton, radiusDownButton, partButton})
        SetShown(b, editing);
    SetShown(editButton, !editing);
}

// Runs a change as one transaction and one undo step. `change` works on a copy, so when its second
// step fails the first is dropped with it. True means that the text was changed, the stage rebuilt
// and the history extended; callers set a new selection only then.
bool StageEditor::Edit(const std::function<Result<void>(StageFile&)>& change, const std::string& what) {
    if (mode != Mode::Edit) return false;
    StageFile edited = file;
    if (auto changed = change(edited); !changed) {
        SetStatus(what + " refused: " + changed.ErrorMessage(), true);
        return false;
    }
    StageFile before = file;
    file = std::move(edited);
    // Taken from the old character, because Rebuild replaces it. Without this each edit would
    // throw the designer's pose back to the start pose.
    std::optional<HandlePose> pose;
    if (ActorNew* player = live ? live->playerActor : nullptr) pose = HandlePose::Of(*player);
    Selection keep = selected;
    if (auto built = Rebuild(pose); !built) {
        // The text was valid JSON but made no stage. The old text returns and is built again,
        // since the failed attempt may already have hidden the stage that stood.
        file = std::move(before);
        (void)Rebuild(pose);
        SetStatus(what + " refused: " + built.ErrorMessage(), true);
        return false;
    }
    // An index and names still mean something in the new stage, where a node pointer would not.
    selected = keep;
    history.Push({file.Text(), pose.value_or(HandlePose{}), pose.has_value()});
    SetStatus(what);
    return true;
}

// Shows a history entry without pushing one. Only a different text costs a rebuild; a step that
// was just a pose moves the grips of the standing character.
void StageEditor::ShowState(const EditState& state) {
    if (state.text != file.Text()) {
        if (auto set = file.SetText(state.text); !set) {
            SetStatus(set.ErrorMessage(), true);
            return;
        }
        // The selected target may not exist in the restored text. SelectedNode checks the index,
        // so the selection then simply finds nothing.
        Selection keep = selected;
        (void)Rebuild(state.hasPose ? std::optional<HandlePose>(state.pose) : std::nullopt);
        selected = keep;
    } else if (state.hasPose && live && live->playerActor) {
        state.pose.ApplyTo(*live->playerActor);
    }
}

// Names from just below the stage's root down to the node, the form StageFile takes: a node Point2
// under Points gives {"Points", "Point2"}, and the root itself gives an empty path. The walk goes
// upwards, hence the insertion at the front.
std::vector<std::string> StageEditor::PathOf(const Node& node) const {
    std::vector<std::string> names;
    for (const Node* at = &node; at && live && at != &live->GetNode(); at = at->Parent())
        names.insert(names.begin(), at->Name());
    return names;
}

// ---- pose

void StageEditor::OnGripPressed() {
    // Remembers the pose at the press, so that the release can tell a drag from a mere touch.
    ActorNew* player = live ? live->playerActor : nullptr;
    gripPressed = player && mode == Mode::Edit;
    if (gripPressed) posePressed = HandlePose::Of(*player);
}

void StageEditor::OnGripReleased() {
    // A release counts only after a press that was made in Edit mode with a character present.
    if (!gripPressed) return;
    gripPressed = false;
    ActorNew* player = live ? live->playerActor : nullptr;
    if (!player || mode != Mode::Edit) return;
    HandlePose now = HandlePose::Of(*player);
    // A grip touched but not moved adds no undo step.
    if (now.SameAs(posePressed)) return;
    // The text is unchanged, so undoing this step takes the quick way through ShowState.
    history.Push({file.Text(), now, true});
    SetStatus("Posed");
}

// Lets the live StartHandleSet measure the current pose, then writes the measured fields to the
// file. Changes to the component itself do not last, because the edit rebuilds the stage from the
// text.
void StageEditor::OnClickCapturePoseButton() {
    ActorNew* player = live ? live->playerActor : nullptr;
    StartHandleSet* set = player ? player->GetNode().GetComponentInChildren<StartHandleSet>() : nullptr;
    if (!set) {
        SetStatus("No start pose to capture: the player has no StartHandleSet", true);
        return;
    }
    // A body drag moves the root handle too; the capture takes it only with its root set.
    Node* rootHandle = set->root ? set->root : player->GetHandle(BodyPart::Body);
    set->root = rootHandle;
    set->checkStartPosition = true;
    // Has to follow the two assignments above: the capture reads them. The values are copied out
    // below, before Edit replaces the component.
    set->OnValidate();
    std::vector<std::string> node = PathOf(set->GetNode());
    const std::pair<const char*, vec3> values[] = {{"upperBody", set->upperBody}, {"wristL", set->wristL},
                                                   {"wristR", set->wristR},       {"ankleL", set->ankleL},
                                                   {"ankleR", set->ankleR},       {"head", set->head}};
    // The reference is the node's path with "@" in front: {"Actor", "Body"} becomes "@Actor/Body".
    std::string rootRef;
    if (rootHandle) {
        for (const std::string& name : PathOf(*rootHandle)) rootRef += (rootRef.empty() ? "@" : "/") + name;
    }
    vec3 rootM = set->rootM;
    Edit(
        [&](StageFile& f) -> Result<void> {
            for (const auto& [field, value] : values)
                if (auto done = f.SetField(node, "StartHandleSet", field, StageFile::Vector(value)); !done)
                    return done;
            // Without a root handle the file's root and rootM stay as they are.
            if (rootRef.empty()) return {};
            if (auto done = f.SetField(node, "StartHandleSet", "root", JsonSource::Quote(rootRef)); !done)
                return done;
            return f.SetField(node, "StartHandleSet", "rootM", StageFile::Vector(rootM));
        },
        "Start pose captured");
}

// ---- undo, redo, save

void StageEditor::OnClickUndoButton() {
    // The keyboard shortcut arrives here as well, so the mode is tested here and not left to the
    // hidden button.
    if (mode != Mode::Edit) return;
    if (!history.CanUndo()) {
        SetStatus("Nothing to undo");
        return;
    }
    ShowState(history.Undo());
    SetStatus("Undone");
}

void StageEditor::OnClickRedoButton() {
    if (mode != Mode::Edit) return;
    if (!history.CanRedo()) {
        SetStatus("Nothing to redo");
        return;
    }
    ShowState(history.Redo());
    SetStatus("Redone");
}

// savedText moves on only after the write succeeded; after a failure it still tells what was last
// known to be on disk.
void StageEditor::OnClickSaveButton() {
    if (mode != Mode::Edit) return;
    if (auto saved = file.Save(session.file); !saved) {
        SetStatus("Not saved: " + saved.ErrorMessage(), true);
        return;
    }
    savedText = file.Text();
    SetStatus("Saved " + session.file.filename().string());
    if (session.figures) session.figures->Refresh();
}

// ---- test play and proofs

void StageEditor::OnClickPlayButton() {
    if (mode != Mode::Edit || !live || !live->playerActor) return;
    // Comes before the start, so that the pose is stored before the attempt can move the character
    // and a verdict finds the mode already at Play.
    EnterPlay();
    // The start button's own path: the world starts the attempt and its judge.
    if (PlayScreen* play = mainScene->ui->GetScreen<PlayScreen>()) play->OnClickStartButton();
}

// Shared by the editor's play button and the game's own START. It stores the pose that
// OnClickEditButton brings back.
void StageEditor::EnterPlay() {
    if (live && live->playerActor) posePlayed = HandlePose::Of(*live->playerActor);
    mode = Mode::Play;
    selected = {};
    dragging = false;
    UpdateButtons();
    SetStatus("Playing");
}

// Ends a test play or a recording. The rebuild discards whatever the attempt did to the stage; a
// test play returns to the pose it began with, a recording to the start pose, as posePlayed was
// not set for it.
void StageEditor::OnClickEditButton() {
    if (mode == Mode::Edit) return;
    // Asked before the mode is overwritten, because the choice of pose below depends on it.
    bool recording = mode == Mode::Record;
    mode = Mode::Edit;
    recorder.reset();
    UpdateButtons();
    (void)Rebuild(recording ? std::nullopt : std::optional<HandlePose>(posePlayed));
    SetStatus("Editing");
}

void StageEditor::OnClickRecordProofButton() {
    if (mode != Mode::Edit) return;
    mode = Mode::Record;
    UpdateButtons();
    // From the start pose, as a fresh game starts the stage.
    (void)Rebuild(std::nullopt);
    // Created after the rebuild, so the recording begins with the fresh stage and not with the one
    // being replaced.
    recorder = std::make_unique<PlayRecorder>(GetScene(), *events);
    recorder->Begin({platform::Screen::width, platform::Screen::height}, session.stageNumber);
    SetStatus("Recording: pose, then START");
}

// Hears each verdict of the world, whatever the mode. Only a cleared attempt in Record mode yields
// a proof; after a failed one the recorder stays until Edit drops it.
void StageEditor::OnVerdict(bool cleared) {
    if (mode == Mode::Play) SetStatus(cleared ? "Cleared" : "Failed");
    if (mode != Mode::Record || !recorder) return;
    if (!cleared) {
        SetStatus("The attempt failed; no proof written (Edit, then record again)");
        return;
    }
    WriteProof();
}

void StageEditor::WriteProof() {
    PlayScript script = recorder->Script();
    // A replay's first step comes a moment after the play screen is first seen, however quickly the
    // designer began.
    if (script.steps.size() > 1) {
        // Step 0 keeps its place. If step 1 is a wait it is lengthened to the minimum where
        // shorter, otherwise a wait is inserted before it. The insertion may move the vector's
        // storage, so `first` must not be used after it.
        ScriptStep& first = script.steps[1];
        if (first.kind == ScriptStep::Kind::Wait)
            first.seconds = std::max(first.seconds, kFirstStepWaitSeconds);
        else {
            ScriptStep wait;
            wait.kind = ScriptStep::Kind::Wait;
            wait.seconds = kFirstStepWaitSeconds;
            script.steps.insert(script.steps.begin() + 1, wait);
        }
    }
    // The proof lies beside the stage: "Cave.json" gets "Cave.proof.json".
    std::filesystem::path proof = session.file.parent_path() / (session.file.stem().string() + ".proof.json");
    std::string text = script.ToJson();
    // The text is read back before anything is written, so a script that could not be replayed
    // never replaces an existing proof.
    if (auto parsed = PlayScript::Parse(proof.string(), text); !parsed) {
        SetStatus("Proof not written: " + parsed.ErrorMessage(), true);
        return;
    }
    if (auto written = WriteFileAtomically(proof, text); !written) {
        SetStatus("Proof not written: " + written.ErrorMessage(), true);
        return;
    }
    SetStatus("Cleared; proof written to " + proof.filename().string());
}

// ---- placing

bool StageEditor::WorldPoint(vec2 screen, vec3& out) const {
    platform::Camera* camera = platform::Camera::Main(GetScene());
    if (!camera) return false;
    // The depth is the distance from the camera to the plane z = 0 where the stage lies: a camera
    // at z = -10 gives 10. Without a camera `out` is left untouched.
    out = camera->ScreenToWorldPoint(vec3(screen, -camera->GetNode().Position().z));
    out.z = 0;
    return true;
}

// Looks the selection up anew on each call, so it holds across rebuilds. A target index takes
// precedence over a path, and an index past the end or a path that no longer exists gives null.
Node* StageEditor::SelectedNode() const {
    if (!live) return nullptr;
    if (selected.target >= 0) {
        CheckPointsSet* set = live->checkPointsSet;
        return set && selected.target < int(set->checkPoints.size())
                   ? &set->checkPoints[selected.target]->GetNode()
                   : nullptr;
    }
    if (selected.node.empty()) return nullptr;
    std::string path;
    for (const std::string& n : selected.node) path += (path.empty() ? "" : "/") + n;
    return live->GetNode().Find(path);
}

// Selects what lies nearest to the pointer, measured in pixels so that picking feels the same at
// any zoom, and starts a drag with it. A press on nothing clears the selection.
void StageEditor::Pick(vec2 screen) {
    platform::Camera* camera = platform::Camera::Main(GetScene());
    if (!camera || !live) return;
    struct Candidate {
        Node* node;
        int target;
        float reach;  // pixels
    };
    std::vector<Candidate> candidates;
    auto pixels = [&](vec3 world) { return vec2(camera->WorldToScreenPoint(world)); };
    if (CheckPointsSet* set = live->checkPointsSet)
        for (int i = 0; i < int(set->checkPoints.size()); ++i) {
            Node& node = set->checkPoints[i]->GetNode();
            // The radius as seen on screen: the distance between the projected centre and a point
            // one radius to its right. A large target can be grabbed anywhere inside, a tiny one
            // still within kPickPixels.
            float drawn = glm::length(pixels(node.Position() + vec3(set->checkPoints[i]->radius, 0, 0)) -
                                      pixels(node.Position()));
            candidates.push_back({&node, i, std::max(kPickPixels, drawn)});
        }
    if (live->npcActor) candidates.push_back({&live->npcActor->GetNode(), -1, kPickPixels});
    for (Item* item : live->items) candidates.push_back({&item->GetNode(), -1, kPickPixels});
    // Props: what the file places itself at the stage's top level and that has a body to bump into.
    int ground = platform::Layers::NameToLayer("Ground");
    for (Node* child : live->GetNode().Children()) {
        // Hidden nodes, the ground and whatever contains the character are not props.
        if (!child->ActiveInHierarchy() || child->Layer() == ground ||
            child->GetComponentInChildren<ActorNew>())
            continue;
        // A move is written to the node's own entry in the file, so a node without one cannot be
        // offered.
        if (!child->GetComponentInChildren<platform::Collider>() || !file.WritesNode({child->Name()}))
            continue;
        // An item or the NPC can itself be a top-level child and is then in the list already.
        bool known = std::any_of(candidates.begin(), candidates.end(),
                                 [&](const Candidate& c) { return c.node == child; });
        if (!known) candidates.push_back({child, -1, kPickPixels});
    }
    const Candidate* best = nullptr;
    float bestDistance = 0;
    for (const Candidate& c : candidates) {
        float d = glm::length(pixels(c.node->Position()) - screen);
        // At equal distance the earlier candidate stays, which puts targets before the NPC, items
        // and props.
        if (d <= c.reach && (!best || d < bestDistance)) {
            best = &c;
            bestDistance = d;
        }
    }
    selected = {};
    if (!best) return;
    if (best->target >= 0)
        selected.target = best->target;
    else
        selected.node = PathOf(*best->node);
    vec3 pointer;
    if (!WorldPoint(screen, pointer)) return;
    dragStartWorld = best->node->Position();
    // Keeps the node from jumping to the pointer: grabbed at x = 2.3 with its centre at 2.0 the
    // offset is -0.3, so a pointer at 3.0 puts the centre at 2.7.
    grabOffset = dragStartWorld - pointer;
    grabOffset.z = 0;
    dragging = true;
    SetStatus("Selected " + best->node->Name());
}

// Moves the live node only; the text changes at Drop, so a whole drag is one undo step. The depth
// stays that of the drag's start.
void StageEditor::DragTo(vec2 screen) {
    Node* node = SelectedNode();
    vec3 pointer;
    if (!node || !WorldPoint(screen, pointer)) return;
    vec3 world = pointer + grabOffset;
    world = vec3(Snap(world.x), Snap(world.y), dragStartWorld.z);
    node->SetPosition(world);
}

void StageEditor::Drop() {
    dragging = false;
    Node* node = SelectedNode();
    if (!node) return;
    vec3 world = node->Position();
    // Less than half a grid step is a click that selected something, not a move, and must not
    // cause a rebuild.
    if (glm::length(world - dragStartWorld) < kSnap * 0.5f) return;
    if (selected.target >= 0) {
        // A target's place is kept in its set's `positions` list, in world coordinates and under
        // the target's index, not in the target's own node.
        std::vector<std::string> setNode = PathOf(live->checkPointsSet->GetNode());
        std::size_t index = std::size_t(selected.target);
        Edit(
            [&](StageFile& f) {
                return f.SetElement(setNode, "CheckPointsSet", "positions", index, StageFile::Vector(world));
            },
            "Moved " + node->Name());
    } else {
        // Other nodes are written relative to their parent. Snapping again keeps the written
        // numbers on the grid when the parent itself stands off it.
        vec3 local = node->LocalPosition();
        local = vec3(Snap(local.x), Snap(local.y), local.z);
        std::vector<std::string> path = selected.node;
        Edit([&](StageFile& f) { return f.SetNodeValue(path, "position", StageFile::Vector(local)); },
             "Moved " + node->Name());
    }
}

// Writes the new target in two places, as a child of the set and as an entry in `positions`,
// within one edit so that neither exists without the other.
void StageEditor::OnClickAddPointButton() {
    CheckPointsSet* set = live ? live->checkPointsSet : nullptr;
    if (!set) {
        SetStatus("This stage has no check point set", true);
        return;
    }
    std::vector<std::string> setNode = PathOf(set->GetNode());
    std::size_t count = set->checkPoints.size();
    std::string name;
    // Starts from the count and skips names in use: with three targets of which one is already
    // called Point4, the new one becomes Point5.
    for (std::size_t n = count + 1;; ++n) {
        name = "Point" + std::to_string(n);
        if (!set->GetNode().Find(name)) break;
    }
    // A copy of the last target as the file writes it, so the new one looks like the others.
    std::string entry =
        "{ \"template\": \"stages/parts/CheckPoint\", \"name\": " + JsonSource::Quote(name) + " }";
    if (count > 0) {
        // If the last target has no text of its own, or it cannot be read or renamed, the plain
        // template entry above is used instead.
        std::string_view last = file.EntryText(PathOf(set->checkPoints.back()->GetNode()));
        if (auto copy = JsonSource::Parse("copy", std::string(last));
            copy && !last.empty() && copy->SetMember({}, "name", JsonSource::Quote(name)))
            entry = copy->Text();
    }
    // A copy goes up and to the right of the last target, far enough that their stars do not overlap
    // (the stage check refuses overlapping targets).
    vec3 at = vec3(0.3f, 1.0f, 0);
    if (count > 0) {
        const CheckPoint& lastPoint = *set->checkPoints.back();
        // Two equal stars side by side need twice the reach of one. The extra grid step covers the
        // snapping below, which can take back up to half a step.
        float apart = TargetStar::kTipsPerRadius * 2 * lastPoint.radius + kSnap;
        at = lastPoint.GetNode().Position() + vec3(apart, 0.2f, 0);
    }
    at = vec3(Snap(at.x), Snap(at.y), at.z);
    // Edit puts the old selection back, so the new target is selected only after it returns true.
    // `count` was read before and is therefore the new target's index.
    if (Edit(
            [&](StageFile& f) -> Result<void> {
                if (auto added = f.AddChild(setNode, entry); !added) return added;
                return f.SetElement(setNode, "CheckPointsSet", "positions", count, StageFile::Vector(at));
            },
            "Added " + name))
        selected = {int(count), {}};
}

void StageEditor::OnClickRemovePointButton() {
    CheckPointsSet* set = live ? live->checkPointsSet : nullptr;
    if (!set || selected.target < 0 || selected.target >= int(set->checkPoints.size())) {
        SetStatus("Select a target first", true);
        return;
    }
    std::vector<std::string> setNode = PathOf(set->GetNode());
    std::vector<std::string> pointNode = PathOf(set->checkPoints[selected.target]->GetNode());
    std::size_t index = std::size_t(selected.target);
    // The list of positions may be shorter than the list of targets. An existing entry has to go
    // with its target: if target 1 of 0, 1, 2 went alone, the former target 2 would move up and
    // take over position 1.
    bool hasPosition = index < set->positions.size();
    if (Edit(
            [&](StageFile& f) -> Result<void> {
                if (auto removed = f.RemoveNode(pointNode); !removed) return removed;
                if (!hasPosition) return {};
                return f.RemoveElement(setNode, "CheckPointsSet", "positions", index);
            },
            "Removed " + pointNode.back()))
        selected = {};
}

void StageEditor::OnClickRadiusUpButton() {
    CheckPointsSet* set = live ? live->checkPointsSet : nullptr;
    // The index is tested against the live set because an undo may have removed targets since it
    // was selected.
    if (!set || selected.target < 0 || selected.target >= int(set->checkPoints.size())) {
        SetStatus("Select a target first", true);
        return;
    }
    ChangeRadius(*set->checkPoints[selected.target], kRadiusStep);
}

void StageEditor::OnClickRadiusDownButton() {
    CheckPointsSet* set = live ? live->checkPointsSet : nullptr;
    if (!set || selected.target < 0 || selected.target >= int(set->checkPoints.size())) {
        SetStatus("Select a target first", true);
        return;
    }
    ChangeRadius(*set->checkPoints[selected.target], -kRadiusStep);
}

// Radius and drawn size change in one edit, so one undo restores both. The result is rounded to
// the grid and never falls below kMinRadius.
void StageEditor::ChangeRadius(CheckPoint& point, float step) {
    float before = point.radius;
    float after = std::max(kMinRadius, std::round((before + step) / kSnap) * kSnap);
    std::vector<std::string> node = PathOf(point.GetNode());
    // The drawn target is twice the radius across; children drawn that size follow the radius.
    std::vector<std::vector<std::string>> drawn;
    // Going from radius 0.25 to 0.3, a child scaled 0.5 is set to 0.6 on all three axes, while a
    // child of another size is left alone. The tolerance absorbs the rounding of scales written
    // with four decimals.
    for (Node* child : point.GetNode().Children()) {
        vec3 s = child->LocalScale();
        if (std::abs(s.x - 2 * before) < 1e-3f && std::abs(s.y - 2 * before) < 1e-3f)
            drawn.push_back(PathOf(*child));
    }
    Edit(
        [&](StageFile& f) -> Result<void> {
            if (auto set = f.SetField(node, "CheckPoint", "radius", JsonSource::Number(after)); !set)
                return set;
            for (const auto& child : drawn)
                if (auto scaled = f.SetNodeValue(child, "scale", StageFile::Vector(vec3(2 * after))); !scaled)
                    return scaled;
            return {};
        },
        "Radius " + JsonSource::Number(after));
}

// Gives the selected target the next body part in kPartCycle. After UpperBody, or from a part that
// is not in the list, it begins again at HandLeft.
void StageEditor::OnClickPartButton() {
    CheckPointsSet* set = live ? live->checkPointsSet : nullptr;
    if (!set || selected.target < 0 || selected.target >= int(set->checkPoints.size())) {
        SetStatus("Select a target first", true);
        return;
    }
    CheckPoint& point = *set->checkPoints[selected.target];
    const BodyPart* at = std::find(std::begin(kPartCycle), std::end(kPartCycle), point.type);
    BodyPart next = at == std::end(kPartCycle) || at + 1 == std::end(kPartCycle) ? kPartCycle[0] : *(at + 1);
    std::vector<std::string> node = PathOf(point.GetNode());
    std::string name(LivePlayer::PartName(next));
    Edit([&](StageFile& f) { return f.SetField(node, "CheckPoint", "bodyPart", JsonSource::Quote(name)); },
         "Target for " + name);
}

// ---- every frame

void StageEditor::Update() {
    // Runs in all modes, so figures that arrive during a test play still appear. The label is
    // touched only when the text differs.
    if (session.figures) {
        std::string shown = session.figures->Text();
        if (shown != figuresShown) {
            figuresShown = shown;
            if (figuresText) figuresText->SetText(shown);
        }
    }
    if (mode != Mode::Edit) return;
    // The shortcuts call the button handlers and so share their checks and messages.
    if (Input::GetKey(Key::Control)) {
        if (Input::GetKeyDown(Key::Z)) OnClickUndoButton();
        if (Input::GetKeyDown(Key::Y)) OnClickRedoButton();
        if (Input::GetKeyDown(Key::S)) OnClickSaveButton();
    }
    if (Input::GetMouseButtonDown(0)) {
        // A press the UI took (a grip, a button) is not a pick.
        auto* eventSystem = GetScene().GetSystem<platform::EventSystem>();
        if (!eventSystem || !eventSystem->PressedNode()) Pick(Input::MousePosition());
    }
    // Pick may have set this a moment ago, in which case the drag already begins in the frame of
    // the press.
    if (!dragging) return;
    if (Input::GetMouseButton(0)) DragTo(Input::MousePosition());
    if (Input::GetMouseButtonUp(0)) {
        // One last move to the place of release, so that Drop writes where the pointer let go and
        // not where it was a frame earlier.
        DragTo(Input::MousePosition());
        Drop();
    }
}

// Runs after the frame's updates: the event log first, then the recorder that was given it, then
// the marker, which thus follows a node dragged in this same frame.
void StageEditor::LateUpdate() {
    if (events) events->AfterFrame();
    if (recorder && mode == Mode::Record) recorder->AfterFrame();
    if (!selectionMarker) return;
    Node* selectedNode = mode == Mode::Edit ? SelectedNode() : nullptr;
    // Looked up only when something is selected, so the one pointer answers whether the marker
    // shows: no selection, another mode or no camera all hide it.
    platform::Camera* camera = selectedNode ? platform::Camera::Main(GetScene()) : nullptr;
    if (selectionMarker->ActiveSelf() != (camera != nullptr)) selectionMarker->SetActive(camera != nullptr);
    // An overlay canvas is laid out in screen pixels.
    if (camera)
        selectionMarker->SetPosition(vec3(vec2(camera->WorldToScreenPoint(selectedNode->Position())), 0));
}

}  // namespace game

REGISTER_COMPONENT(game::StageEditor, Behaviour)
