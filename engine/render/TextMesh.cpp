/*
 * Registers text and billboard components by type while they are enabled. The destructors call
 * Remove as well, so it can run a second time after OnDisable with the same slot_.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/ComponentRegistry.h"

namespace Engine::Render {

TextMesh::~TextMesh() {
    ComponentRegistry<TextMesh>::Remove(slot_);
}
void TextMesh::OnEnable() {
    ComponentRegistry<TextMesh>::Add(this, slot_);
}
void TextMesh::OnDisable() {
    ComponentRegistry<TextMesh>::Remove(slot_);
}
// The returned pointer does not own the font; a FontPtr must keep it alive.
const Font* TextMesh::ResolvedFont() const {
    if (font)
        return font.get();
    return Font::Default().get();
}

BillboardRenderer::~BillboardRenderer() {
    ComponentRegistry<BillboardRenderer>::Remove(slot_);
}
void BillboardRenderer::OnEnable() {
    ComponentRegistry<BillboardRenderer>::Add(this, slot_);
}
void BillboardRenderer::OnDisable() {
    ComponentRegistry<BillboardRenderer>::Remove(slot_);
}

}  // namespace Engine::Render
