// The stage list and the one live stage. A stage's template is read, and its instance made, the first
// time its number comes up; the instance is kept for reuse and only the live stage is active. The world sizes
// the preview camera for it, wires its clear mode (kiss, stand or check points) and raises progress, clear
// and fail.
#pragma once

#include <map>
#include <vector>

#include "game/goals/PreviewActorSource.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace platform {
class Node;
}

namespace game {

class ActorNew;
class Stage;

class World : public platform::Behaviour, public PreviewActorSource {
public:
    template <class V>
    void Fields(V& v) {
        v("onPlayStarted", onPlayStarted);
        v("onClear", onClear);
        v("onFail", onFail);
        v("onProgress", onProgress);
        v("onStageLoaded", onStageLoaded);
        v("previewCamera", previewCamera);
        v("stagePrefabs", stagePrefabs);
        v("kissSuccessEffect", kissSuccessEffect);
        v("successEffect", successEffect);
        v("stage", stage);
        v("kissTime", kissTime);
        v("contactPosition", contactPosition);
    }
    template <class M>
    void Methods(M& m) {
        m("StartPlay", &World::StartPlay);
        m("InitStage", &World::InitStage);
        m("Fail", &World::Fail);
        m("StartStandCheck", &World::StartStandCheck);
    }

    /// Kiss contact time needed, and net standing time needed, seconds.
    static constexpr float clearTime = 2;
    /// Time allowed for the stand check, seconds.
    static constexpr float kStandMaxTime = 3;
    /// Delay between a load and the stage's reset, seconds of scaled time.
    static constexpr float kInitStageDelay = 0.1f;

    /// Makes the stage for number `n` (1 or more) live and wires its clear mode; its reset follows
    /// kInitStageDelay later.
    void Init(int n);
    /// The live stage's player character; null without a live stage.
    ActorNew* GetPlayerActor() const;
    ActorNew* LivePreviewActor() const override;
    /// The live stage to physics, then onPlayStarted.
    void StartPlay();
    /// The live stage's Init.
    void InitStage();
    void OnContactBegin(ActorNew* actor, platform::vec3 position);
    void OnContactEnd();
    /// Raises onFail.
    void Fail();
    void StartStandCheck();

    /// Template index (0-based) that serves stage number `n` for `count` templates; any n maps to one.
    static int TemplateIndex(int n, int count);

    platform::Routine KissFillRoutine();
    platform::Routine KissDecayRoutine();
    /// Turned less than 45 degrees from upright (its up axis within 45 degrees of the world's): how a
    /// stand stage's figures must be when its time is up.
    static bool IsUpright(const platform::Node& body);
    static constexpr float kUprightCosine = 0.70710678f;
    platform::Routine StandCheckRoutine();

    platform::Action<> onPlayStarted;
    platform::Action<> onClear;
    platform::Action<> onFail;
    platform::Action<float> onProgress;
    /// Raised at the end of every Init with the stage number it was given (multicast).
    platform::Action<int> onStageLoaded;
    platform::Node* previewCamera = nullptr;
    /// Stage templates in play order, read when first played (content checks read them all).
    std::vector<platform::TemplateRef<Stage>> stagePrefabs;
    platform::Node* kissSuccessEffect = nullptr;
    platform::Node* successEffect = nullptr;
    Stage* stage = nullptr;
    float kissTime = 0;
    platform::vec3 contactPosition{0};
    platform::RoutineHandle kissRoutine;
    platform::RoutineHandle standRoutine;

    /// Makes `instance` (a stage made under this node) the one served for template number `key`
    /// (1-based), in place of any made before, which is returned; the level editor remakes its stage
    /// after each edit. The next Init of a number served by `key` shows it.
    Stage* SetStageInstance(int key, Stage& instance);

    /// The instances made so far, by 1-based template number.
    const std::map<int, Stage*>& StageCache() const { return stageCache; }

private:
    void RaiseClear();
    void WireClearMode();
    std::map<int, Stage*> stageCache;
    // The stage whose clear mode is wired to this world; an attempt on the same stage keeps it.
    Stage* wiredStage = nullptr;
    // Set once this attempt's verdict is out; late contacts and routines then change nothing.
    bool judged = false;
};

}  // namespace game
