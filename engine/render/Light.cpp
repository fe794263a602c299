/*
 * Enabling registers the light through its slot, and both disabling and destruction take it out
 * again.
 */
#include "engine/render/Light.h"

#include "engine/render/ComponentRegistry.h"

namespace Engine::Render {

Light::~Light() {
    ComponentRegistry<Light>::Remove(slot_);
}
void Light::OnEnable() {
    ComponentRegistry<Light>::Add(this, slot_);
}
void Light::OnDisable() {
    ComponentRegistry<Light>::Remove(slot_);
}

}  // namespace Engine::Render
