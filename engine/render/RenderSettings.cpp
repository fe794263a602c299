/*
 * Stamps each settings component with a rising number as it is enabled, so that Current() can pick
 * the highest among those still registered: with 1, 2 and 3 enabled the third wins, and disabling
 * it hands over to 2.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/ComponentRegistry.h"

namespace Engine::Render {
namespace {
long g_enableCounter = 0;
}  // namespace

RenderSettings::~RenderSettings() {
    ComponentRegistry<RenderSettings>::Remove(slot_);
}
void RenderSettings::OnEnable() {
    enabledOrder_ = ++g_enableCounter;
    ComponentRegistry<RenderSettings>::Add(this, slot_);
}
void RenderSettings::OnDisable() {
    ComponentRegistry<RenderSettings>::Remove(slot_);
}

RenderSettings* RenderSettings::Current() {
    RenderSettings* best = nullptr;
    for (RenderSettings* s : ComponentRegistry<RenderSettings>::All())
        if (!best || s->enabledOrder_ > best->enabledOrder_)
            best = s;
    return best;
}

}  // namespace Engine::Render
