#include "game/flow/StageContentCheck.h"

#include <string>

#include "game/character/ActorNew.h"
#include "game/flow/Stage.h"
#include "game/goals/CheckPointsSet.h"
#include "game/goals/NpcActor.h"
#include "game/goals/Superman.h"
#include "platform/assets/ContentChecks.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "standard/util/ChasingCameraUnit.h"

namespace game {

namespace {

using platform::Node;

// While a file is checked its tree is not switched on yet (the loader holds its root inactive), so
// "active" means active below the stage's root by the nodes' own flags.
template <class T>
void CollectActive(const Node& node, std::vector<T*>& out, bool isRoot = true) {
    if (!isRoot && !node.ActiveSelf()) return;
    node.GetComponents<T>(out);
    for (Node* child : node.Children()) CollectActive(*child, out, false);
}

template <class T>
T* FirstActive(const Node& root) {
    std::vector<T*> found;
    CollectActive(root, found);
    return found.empty() ? nullptr : found.front();
}

platform::Result<void> Missing(const std::string& what) {
    return platform::MakeError("the stage has no " + what);
}

}  // namespace

platform::Result<void> CheckStageContent(const Stage& stage) {
    const Node& root = stage.GetNode();
    if (!stage.playerActor) return Missing("playerActor (the character the player poses)");
    if (!stage.playerActor->GetNode().IsChildOf(root)) return Missing("playerActor below it");
    if (!FirstActive<CheckPointsSet>(root))
        return Missing("CheckPointsSet (every stage needs one, kiss stages too)");

    std::vector<ActorNew*> actors;
    CollectActive(root, actors);
    bool hasPreview = false;
    for (ActorNew* actor : actors) hasPreview |= actor != stage.playerActor;
    if (!hasPreview) return Missing("preview character (a second ActorNew besides playerActor)");

    auto* rig = FirstActive<standard::ChasingCameraUnit>(root);
    if (!rig) return Missing("camera rig (ChasingCameraUnit)");
    Node* anchor = rig->GetNode().Child(0);
    Node* camNode = anchor ? anchor->Child(0) : nullptr;
    if (!camNode || !camNode->GetComponent<platform::Camera>())
        return Missing("camera on its rig (the rig's first child needs a first child with a Camera)");

    if (!stage.kissToClear && stage.standToClear && !stage.npcActor)
        return Missing("npcActor, which a stand stage needs");

    if (const Superman* superman = stage.superman) {
        std::size_t set = 0;
        for (Node* background : superman->backgrounds) set += background != nullptr;
        if (superman->backgrounds.size() != 3 || set != 3)
            return Missing("three backgrounds on its flying controller (Superman.backgrounds)");
        if (!superman->cape) return Missing("cape on its flying controller (Superman.cape)");
        if (!superman->GetNode().GetComponent<platform::Rigidbody>())
            return Missing("Rigidbody on its flying controller's node");
    }
    return {};
}

namespace {

const bool registered = [] {
    platform::ContentChecks::AddComponentCheck([](platform::Component& component) -> platform::Result<void> {
        if (auto* stage = dynamic_cast<Stage*>(&component)) return CheckStageContent(*stage);
        return {};
    });
    return true;
}();

}  // namespace

}  // namespace game
