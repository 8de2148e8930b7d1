/*
 * Rejects a stage template that lacks a part its kind of play relies on, returning the first
 * problem as an error. The initializer at the end of the file registers a callback that passes
 * each Stage component to CheckStageContent. The checks run in a fixed order, since later ones use
 * what earlier ones have proved, such as a non-null playerActor. Parts searched for with
 * CollectActive do not count when they sit in a switched-off branch.
 */
#include "game/flow/StageContentCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/character/ActorComponents.h"
#include "game/character/ActorNew.h"
#include "game/flow/Stage.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/CheckPointsSet.h"
#include "game/goals/NpcActor.h"
#include "game/goals/Superman.h"
#include "game/goals/TargetStar.h"
#include "platform/assets/ContentChecks.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "standard/util/ChasingCameraUnit.h"

namespace game {

namespace {

using platform::Node;

// %g drops trailing zeros, so 1.2f reads "1.2" in a message; a float in this form fits easily in
// 32 characters.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// While a file is checked its tree is not switched on yet (the loader holds its root inactive), so
// "active" means active below the stage's root by the nodes' own flags.
template <class T>
void CollectActive(const Node& node, std::vector<T*>& out, bool isRoot = true) {
    // An inactive node ends the walk for its whole branch, even if nodes below it have their own
    // flag on. Parents are collected before their children, in child order, which decides what
    // FirstActive returns.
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

// A model scaled apart from its origin rig gets grips, reaches and colliders made for another size (a
// tall model on the short rig loses its head inside its chest). Both roots are named "Armature".
platform::Result<void> CheckRigFitsModel(const ActorNew& actor) {
    // The model is taken to be the first child of the actor's first child, and its origin is the
    // node of the same name below the ActorComponents node. If either is not found there is
    // nothing to compare, and the check passes.
    const Node& node = actor.GetNode();
    const Node* holder = node.ChildCount() > 0 ? node.Child(0) : nullptr;
    const Node* model = holder && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
    const ActorComponents* rig = node.GetComponentInChildren<ActorComponents>(true);
    const Node* origin = rig ? rig->GetNode().Find(model ? model->Name() : "") : nullptr;
    if (!model || !origin) return {};
    float modelScale = model->LossyScale().x, rigScale = origin->LossyScale().x;
    // The tolerance is 0.0001 up to a rig scale of 1 and grows with it above that, so a rig at 2
    // allows 0.0002. A model at 1.2 on a rig at 1 fails. Only x is compared.
    if (std::fabs(modelScale - rigScale) <= 1e-4f * std::max(1.0f, std::fabs(rigScale))) return {};
    return platform::MakeError("character " + node.Name() + ": its model is scaled " + Number(modelScale) +
                               " but its rig " + Number(rigScale) +
                               "; a scaled model needs its rig, grips and reach scaled with it "
                               "(stages/parts/TallActor does this for models/Tall)");
}

}  // namespace

// Two targets whose stars overlap read as one, so a player cannot tell which part goes where. A point
// stands at its set's position for it (where the set places it when made), else where its node is.
platform::Result<void> OverlappingTargets(const Node& root) {
    std::vector<CheckPointsSet*> sets;
    CollectActive(root, sets);
    for (const CheckPointsSet* set : sets) {
        std::vector<CheckPoint*> points;
        CollectActive(set->GetNode(), points);
        // Pairs the i-th active point with the i-th entry of positions; with two entries and three
        // points, the third uses its node's position. Converting to vec2 leaves depth out of the
        // distance.
        auto at = [&](std::size_t i) {
            return platform::vec2(i < set->positions.size() ? set->positions[i]
                                                            : points[i]->GetNode().Position());
        };
        // Compares each pair once, and only within one set. With star tips at 1.3 radii, points of
        // radius 0.1 and 0.2 need 1.3 * 0.3 = 0.39 between centres: 0.35 is an error, 0.4 passes.
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j)
                if (glm::length(at(i) - at(j)) <
                    TargetStar::kTipsPerRadius * (points[i]->radius + points[j]->radius))
                    return platform::MakeError("the targets " + points[i]->GetNode().Name() + " and " +
                                               points[j]->GetNode().Name() +
                                               " overlap (their stars reach 1.3 radii from their centres)");
    }
    return {};
}

platform::Result<void> CheckStageContent(const Stage& stage) {
    const Node& root = stage.GetNode();
    if (!stage.playerActor) return Missing("playerActor (the character the player poses)");
    if (!stage.playerActor->GetNode().IsChildOf(root)) return Missing("playerActor below it");
    if (!FirstActive<CheckPointsSet>(root))
        return Missing("CheckPointsSet (every stage needs one, kiss stages too)");
    if (auto apart = OverlappingTargets(root); !apart) return apart;

    std::vector<ActorNew*> actors;
    CollectActive(root, actors);
    bool hasPreview = false;
    // Any active character other than the player will do, in line with how Stage::OnCreate picks
    // its preview.
    for (ActorNew* actor : actors) hasPreview |= actor != stage.playerActor;
    if (!hasPreview) return Missing("preview character (a second ActorNew besides playerActor)");
    for (ActorNew* actor : actors)
        if (auto fits = CheckRigFitsModel(*actor); !fits) return fits;

    auto* rig = FirstActive<standard::ChasingCameraUnit>(root);
    if (!rig) return Missing("camera rig (ChasingCameraUnit)");
    // Follows the exact path rig, first child, first child; a Camera elsewhere on the rig does not
    // satisfy the check.
    Node* anchor = rig->GetNode().Child(0);
    Node* camNode = anchor ? anchor->Child(0) : nullptr;
    if (!camNode || !camNode->GetComponent<platform::Camera>())
        return Missing("camera on its rig (the rig's first child needs a first child with a Camera)");

    // Uses the same precedence as World::WireClearMode, where kissToClear wins over standToClear.
    // The stand check needs the NPC standing too, so without one the stage could not be cleared.
    if (!stage.kissToClear && stage.standToClear && !stage.npcActor)
        return Missing("npcActor, which a stand stage needs");

    if (const Superman* superman = stage.superman) {
        std::size_t set = 0;
        // Adds 1 for each non-null entry. Both tests below are needed: three entries with one null
        // give a count of 2, and four entries with three set have the wrong size.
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

// The constant exists for its initializer, which adds the check during static initialization, with
// no call from elsewhere. Components of other types pass.
const bool registered = [] {
    platform::ContentChecks::AddComponentCheck([](platform::Component& component) -> platform::Result<void> {
        if (auto* stage = dynamic_cast<Stage*>(&component)) return CheckStageContent(*stage);
        return {};
    });
    return true;
}();

}  // namespace

}  // namespace game
