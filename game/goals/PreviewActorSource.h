// What a check point set asks of the world above it: the live stage's preview character. The world
// implements it; the goals never depend on the flow that owns them.
#pragma once

namespace game {

class ActorNew;

class PreviewActorSource {
public:
    virtual ~PreviewActorSource() = default;
    /// The live stage's preview character; null while there is none.
    virtual ActorNew* LivePreviewActor() const = 0;
};

}  // namespace game
