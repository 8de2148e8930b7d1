/*
 * Keeps a list of states that is never empty and an index into it; stepping past either end stays
 * put.
 */
#include "game/editor/EditHistory.h"

namespace game {

void EditHistory::Reset(EditState first) {
    states.assign(1, std::move(first));
    at = 0;
}

void EditHistory::Push(EditState state) {
    // With three states and `at` 1, the third is dropped and the new one takes its place.
    states.resize(at + 1);
    states.push_back(std::move(state));
    at = states.size() - 1;
}

const EditState& EditHistory::Undo() {
    if (at > 0) --at;
    return states[at];
}

const EditState& EditHistory::Redo() {
    if (at + 1 < states.size()) ++at;
    return states[at];
}

}  // namespace game
