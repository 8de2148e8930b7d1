// The root of a stage template. Its instance finds its parts when made; Init (0.1 s after each load)
// puts every part back to its starting state; StartPlay hands the characters and the flying controller
// over to physics.
#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace platform {
class Node;
}
namespace standard {
class ChasingCameraUnit;
}

namespace game {

class ActorNew;
class CheckPointsSet;
class Item;
class NpcActor;
class Superman;
class Tutorial;

class Stage : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("checkPointsSet", checkPointsSet);
        v("previewActor", previewActor);
        v("kissToClear", kissToClear);
        v("standToClear", standToClear);
        v("playerActor", playerActor);
        v("npcActor", npcActor);
        v("cameraSize", cameraSize);
        v("superman", superman);
        v("victoryEffect", victoryEffect);
        v("items", items);
        v("chasingCamera", chasingCamera);
        v("tutorial", tutorial);
        v("textBox", textBox);
    }
    template <class M>
    void Methods(M& m) {
        m("Init", &Stage::Init);
        m("StartPlay", &Stage::StartPlay);
    }

    /// Finds the check point set, items, preview actor, camera rig, tutorial and the instruction text.
    void OnCreate() override;
    /// Resets the characters, check points and preview pose, layers, NPC, items, camera rig, tutorial
    /// hand (only while "StageNum" is 1), flying controller and instruction text.
    void Init();
    /// Player character, NPC and flying controller to physics.
    void StartPlay();

    CheckPointsSet* checkPointsSet = nullptr;
    ActorNew* previewActor = nullptr;
    /// Kiss mode; wins over standToClear.
    bool kissToClear = true;
    bool standToClear = false;
    ActorNew* playerActor = nullptr;
    NpcActor* npcActor = nullptr;
    /// Orthographic size of the preview camera for this stage.
    float cameraSize = 1.2f;
    Superman* superman = nullptr;
    platform::Node* victoryEffect = nullptr;
    std::vector<Item*> items;
    standard::ChasingCameraUnit* chasingCamera = nullptr;
    Tutorial* tutorial = nullptr;
    platform::Node* textBox = nullptr;
};

}  // namespace game
