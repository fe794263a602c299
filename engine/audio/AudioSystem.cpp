/*
 * Brings the device up to date in a fixed order: listener, then the device's own time step, then
 * each source's Refresh, which can therefore drop voices that ended in this very step.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

AudioSystem& AudioSystem::Ensure() {
    return *Runtime::Current().GetOrAddSystem<AudioSystem>();
}

void AudioSystem::LateFrame() {
    AudioDevice& dev = Audio::Device();
    // Starting from the device's last listener keeps the old pose when no listener is active.
    ListenerParams l = dev.listener();
    if (const AudioListener* active = AudioListener::Active()) {
        const Transform* t = active->transform();
        l.position = t->position();
        l.forward = t->forward();
        l.up = t->up();
    }
    l.gain = AudioListener::volume();
    dev.SetListener(l);
    dev.Update(Time::unscaledDeltaTime());
    // Refresh may not add or remove sources, so the list is stable here.
    for (AudioSource* s : AudioSource::All())
        s->Refresh();
}

}  // namespace Engine
