/*
 * Enabling enters the renderer in its type's registry; disabling and destruction both remove it
 * through the same slot.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/ComponentRegistry.h"

namespace Engine::Render {

MeshRenderer::~MeshRenderer() {
    ComponentRegistry<MeshRenderer>::Remove(slot_);
}
void MeshRenderer::OnEnable() {
    ComponentRegistry<MeshRenderer>::Add(this, slot_);
}
void MeshRenderer::OnDisable() {
    ComponentRegistry<MeshRenderer>::Remove(slot_);
}

}  // namespace Engine::Render
