// The seven grips of a first-generation actor, one per control set. Nothing in the game binds them;
// Bind (or bindOnStart, for a scene that lets a person pose the actor) gives each grip its set.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

class Actor;
class ActorHandleUI;

class ActorHandleUISet : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("bodyHandle", bodyHandle);
        v("headHandle", headHandle);
        v("neckHandle", neckHandle);
        v("handLeftHandle", handLeftHandle);
        v("handRightHandle", handRightHandle);
        v("footLeftHandle", footLeftHandle);
        v("footRightHandle", footRightHandle);
        v("actor", actor);
        v("bindOnStart", bindOnStart);
    }
    template <class M>
    void Methods(M& m) {
        m("Bind", &ActorHandleUISet::Bind);
    }

    ActorHandleUI* bodyHandle = nullptr;
    ActorHandleUI* headHandle = nullptr;
    ActorHandleUI* neckHandle = nullptr;
    ActorHandleUI* handLeftHandle = nullptr;
    ActorHandleUI* handRightHandle = nullptr;
    ActorHandleUI* footLeftHandle = nullptr;
    ActorHandleUI* footRightHandle = nullptr;
    Actor* actor = nullptr;
    /// True: Bind runs on the first frame.
    bool bindOnStart = false;

    /// Gives each grip the actor's set of the same part; a missing grip or actor is skipped.
    void Bind();

    void Start() override;
};

}  // namespace game
