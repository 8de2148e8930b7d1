// The state machine an Animator runs, one content file each, "animations/Name.controller" (JSON):
//     { "defaultState": "Idle", "triggers": ["Go", "End"],
//       "states": [ { "name": "Idle", "clip": "animations/ButtonIdle" },
//                   { "name": "Pressed", "clip": "animations/ButtonPress", "speed": 2 },
//                   { "name": "Gone" } ],
//       "transitions": [ { "from": "Idle", "to": "Pressed", "trigger": "Go" },
//                        { "from": "Pressed", "to": "Idle", "atEnd": true },
//                        { "anyState": true, "to": "Gone", "trigger": "End" } ] }
// A transition needs a trigger, the end of its state's clip ("atEnd"), or both. The first state is the
// default when none is named. Transitions are tried in file order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Result.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

class AnimatorController {
public:
    struct State {
        std::string name;
        /// May be null: the state shows nothing and has ended at once.
        std::shared_ptr<AnimationClip> clip;
        /// Multiplies the passage of time in this state (0 or more).
        float speed = 1;
    };
    struct Transition {
        /// Source state index; kAnyState leaves any state.
        int from = kAnyState;
        int to = 0;
        /// Trigger index, or -1 for none.
        int trigger = -1;
        /// Waits for the end of the source state's clip (its first pass for looping clips).
        bool atEnd = false;
    };
    static constexpr int kAnyState = -1;

    /// Reads a controller file; clips load by name. Errors read "file: states[1].clip: message".
    static Result<std::shared_ptr<AnimatorController>> Parse(std::string_view file, std::string_view text);
    /// The controller named `name` ("animations/StartButton"), from `name`.controller, cached.
    static Result<std::shared_ptr<AnimatorController>> Load(std::string_view name);

    std::vector<State> states;
    int defaultState = 0;
    std::vector<std::string> triggers;
    std::vector<Transition> transitions;

    /// Index by name, or -1.
    int FindState(std::string_view name) const;
    int FindTrigger(std::string_view name) const;
};

template <>
struct FieldTraits<std::shared_ptr<AnimatorController>> {
    static FieldType Make() {
        return CustomFieldType<std::shared_ptr<AnimatorController>>("AnimatorController");
    }
};

}  // namespace platform
