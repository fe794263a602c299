/*
 * Turns the component's fields into device voices and keeps just their ids: main_ for the main
 * clip, shots_ for layered one-shots. Awake puts the source in a shared registry, which
 * AudioSystem::LateFrame walks to call Refresh. Play and PlayOneShot pass CanPlay, build their
 * settings with Params and ask the device for a voice; Refresh later re-sends Params and drops ids
 * that have ended. OnDisable and OnDestroy both silence everything through Stop.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {
std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> all;
    return all;
}
}  // namespace

const std::vector<AudioSource*>& AudioSource::All() {
    return Registry();
}

void AudioSource::Awake() {
    AudioSystem::Ensure();
    auto& all = Registry();
    // A second entry would make LateFrame refresh this source twice per frame.
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.push_back(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    std::erase(Registry(), this);
}

AudioSource::~AudioSource() {
    // Covers a source destroyed without OnDestroy; a pointer left in the registry would dangle in
    // LateFrame's loop.
    std::erase(Registry(), this);
}

bool AudioSource::CanPlay(const char* what) const {
    if (enabled() && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyRequested())
        return true;
    Log::Warning(std::string("Audio source on '") + (gameObject() ? name() : std::string("?")) +
                 "' is disabled; " + what + " ignored");
    return false;
}

VoiceParams AudioSource::Params(float volumeScale) const {
    VoiceParams p;
    // Muting sends gain 0 and leaves the voice running, so unmuting picks the sound up further on.
    p.gain = mute ? 0.0f : volume * volumeScale;
    p.pitch = pitch;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    const float blend = std::isfinite(spatialBlend) ? Mathf::Clamp01(spatialBlend) : 0.0f;
    p.spatial = blend > 0.0f;
    if (p.spatial && transform()) {
        const Vector3 here = transform()->position();
        const AudioListener* l = AudioListener::Active();
        const Vector3 ear = l ? l->transform()->position() : Audio::Device().listener().position;
        // With the ear at x = 2, the object at x = 10 and a blend of 0.25, the sound sits at x =
        // 4, so distance falloff sees 2 units, not 8.
        p.position = ear + (here - ear) * blend;
    }
    return p;
}

void AudioSource::Play() {
    if (!CanPlay("Play"))
        return;
    AudioDevice& dev = Audio::Device();
    dev.Stop(main_);
    main_ = kNoVoice;
    // The offset left by SetTime is used up here, so the following Play starts from zero again.
    const float start = startAt_;
    startAt_ = 0.0f;
    if (!clip)
        return;
    VoiceParams p = Params(1.0f);
    p.loop = loop;
    main_ = dev.Play(clip, p, start);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot on '" + name() + "' was given no clip");
        return;
    }
    if (!CanPlay("PlayOneShot"))
        return;
    // The scale is stored with the shot and reused at every Refresh, so a bad value is replaced
    // before it gets that far.
    if (!std::isfinite(volumeScale))
        volumeScale = 1.0f;
    const VoiceId v = Audio::Device().Play(oneShot, Params(volumeScale), 0.0f);
    if (v != kNoVoice)
        shots_.push_back({v, volumeScale});
}

void AudioSource::Stop() {
    AudioDevice& dev = Audio::Device();
    dev.Stop(main_);
    main_ = kNoVoice;
    for (const Shot& s : shots_)
        dev.Stop(s.voice);
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioDevice& dev = Audio::Device();
    if (main_ != kNoVoice && dev.IsPlaying(main_))
        return true;
    return std::any_of(shots_.begin(), shots_.end(),
                       [&](const Shot& s) { return dev.IsPlaying(s.voice); });
}

int AudioSource::playingOneShots() const {
    const AudioDevice& dev = Audio::Device();
    return static_cast<int>(std::count_if(shots_.begin(), shots_.end(),
                                          [&](const Shot& s) { return dev.IsPlaying(s.voice); }));
}

float AudioSource::time() const {
    if (main_ != kNoVoice && Audio::Device().IsPlaying(main_))
        return Audio::Device().PlaybackTime(main_);
    return startAt_;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    if (clip)
        seconds = std::min(seconds, clip->length());
    startAt_ = seconds;
    // Play picks up startAt_, which makes this a seek; an idle source just keeps the offset for
    // its next Play.
    if (main_ != kNoVoice && Audio::Device().IsPlaying(main_))
        Play();
}

void AudioSource::Refresh() {
    AudioDevice& dev = Audio::Device();
    if (main_ != kNoVoice && !dev.IsPlaying(main_))
        main_ = kNoVoice;
    std::erase_if(shots_, [&](const Shot& s) { return !dev.IsPlaying(s.voice); });
    if (main_ == kNoVoice && shots_.empty())
        return;
    if (main_ != kNoVoice) {
        // Params leaves loop untouched, so the main clip adds it here and one-shots do not take on
        // the component's flag.
        VoiceParams p = Params(1.0f);
        p.loop = loop;
        dev.SetParams(main_, p);
    }
    for (const Shot& s : shots_)
        dev.SetParams(s.voice, Params(s.scale));
}

}  // namespace Engine
