/*
 * Connects an actor's control sets to their UI grips, at start when bindOnStart is set or whenever
 * Bind is called.
 */
#include "game/character/ActorHandleUISet.h"

#include "game/character/Actor.h"
#include "game/character/ActorHandleUI.h"

namespace game {

void ActorHandleUISet::Start() {
    if (bindOnStart) Bind();
}

void ActorHandleUISet::Bind() {
    if (!actor) return;
    // In the order of Actor::ControlSets.
    ActorHandleUI* handles[] = {bodyHandle,      headHandle,     neckHandle,     handLeftHandle,
                                handRightHandle, footLeftHandle, footRightHandle};
    // Index k addresses both lists, so their order and length must match; a null grip is skipped.
    std::vector<ActorControlSet*> sets = actor->ControlSets();
    for (size_t k = 0; k < sets.size(); ++k)
        if (handles[k]) handles[k]->Bind(*sets[k]);
}

}  // namespace game

REGISTER_COMPONENT(game::ActorHandleUISet, Behaviour)
