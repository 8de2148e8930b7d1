// A component that edits the mesh of the graphic on its node after every rebuild (shadow, underline).
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/UIMeshBuilder.h"

namespace platform {

class Graphic;

class MeshEffect : public Behaviour {
public:
    /// Called with the graphic's finished mesh at every rebuild, in component order on the node.
    virtual void ModifyMesh(UIMeshBuilder& mesh) = 0;
    /// The graphic on the same node, or null.
    Graphic* TargetGraphic() const;

    void OnEnable() override { Invalidate(); }
    void OnDisable() override { Invalidate(); }
    void OnValidate() override { Invalidate(); }

protected:
    /// Asks the graphic to rebuild (after a field of the effect changed).
    void Invalidate();
};

}  // namespace platform
