// The editor's undo and redo: every edit leaves the stage's text and the pose after it. Undo steps back
// to the one before, redo forward again; a new edit after an undo drops what could have been redone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/character/HandlePose.h"

namespace game {

struct EditState {
    std::string text;
    HandlePose pose;
    /// False until the pose is known (the start pose before the stage's first reset).
    bool hasPose = false;
};

class EditHistory {
public:
    /// Forgets everything; `first` is where undo stops.
    void Reset(EditState first);
    /// Records an edit's result.
    void Push(EditState state);
    bool CanUndo() const { return at > 0; }
    bool CanRedo() const { return at + 1 < states.size(); }
    /// Steps back or forward; the state to show then.
    const EditState& Undo();
    const EditState& Redo();
    const EditState& Current() const { return states[at]; }
    EditState& Current() { return states[at]; }

private:
    std::vector<EditState> states{EditState{}};
    std::size_t at = 0;
};

}  // namespace game
