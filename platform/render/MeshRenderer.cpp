/*
 * Keeps the list of enabled mesh renderers that Renderer walks for each camera it draws.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RegisteredList.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {
namespace {

RegisteredList<MeshRenderer>& Renderers() {
    static RegisteredList<MeshRenderer> list;
    return list;
}

}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::AllRenderers() {
    return Renderers().Items();
}

void MeshRenderer::OnEnable() {
    Renderers().Add(this);
}
void MeshRenderer::OnDisable() {
    Renderers().Remove(this);
}
// Erasing does nothing when OnDisable ran first, and otherwise keeps a dead pointer out of the
// draw loop.
MeshRenderer::~MeshRenderer() {
    Renderers().Remove(this);
}

}  // namespace platform

REGISTER_COMPONENT(platform::MeshRenderer, Behaviour)
