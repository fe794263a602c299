#pragma once
// Sound synthesis: clips are rendered from presets (layers of oscillators or noise, each
// with an ADSR envelope, a pitch slide, vibrato, tremolo and low/high-pass filters), mixed,
// optionally saturated, normalized and made loopable. Rendering is deterministic: the same
// preset and seed give the same samples on every machine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds from 0 to full level
    float decay = 0.05f;    // seconds from full to the sustain level
    float sustain = 0.7f;   // level held after the decay
    float hold = 0.1f;      // seconds the sustain level is held
    float release = 0.1f;   // seconds from the sustain level to 0
    float curve = 1.0f;     // shape of decay and release: 1 linear, above 1 falls fast first
    float Length() const { return attack + decay + hold + release; }
    // Level at t seconds after the start (0 outside the envelope).
    float Level(float t) const;
};

struct Modulation {
    float rate = 0.0f;   // Hz
    float depth = 0.0f;  // vibrato: semitones; tremolo: 0..1 of the level
    Wave shape = Wave::Sine;
    bool active() const { return rate > 0.0f && depth > 0.0f; }
};

struct FilterSettings {
    float cutoff = 0.0f;     // Hz; 0 means no filter
    float cutoffEnd = 0.0f;  // Hz at the end of the layer (0: stays at cutoff)
    float q = 0.707f;        // resonance
    bool active() const { return cutoff > 0.0f; }
};

struct SynthLayer {
    Wave wave = Wave::Sine;
    float duty = 0.5f;     // square: fraction of the period that is high
    float freq = 440.0f;   // Hz; noise: 0 for white noise, else sample-and-hold rate
    float freqEnd = 0.0f;  // Hz reached by the slide (0: no slide)
    bool slideExponential = true;
    float slideDelay = 0.0f;  // seconds before the slide starts
    float slideTime = 0.0f;   // seconds the slide takes (0: the whole envelope)
    float start = 0.0f;       // seconds into the clip
    float volume = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right (stereo presets only)
    Envelope envelope;
    Modulation vibrato;
    Modulation tremolo;
    FilterSettings lowpass;
    FilterSettings highpass;
    float End() const { return start + envelope.Length(); }
};

// Bounds on the work one preset may ask for, so that no preset can stall the start: layers
// (after "notes" are expanded) and layer frames rendered, summed over the layers.
inline constexpr std::size_t kMaxSynthLayers = 128;
inline constexpr double kMaxSynthLayerFrames = 4.0e6;

struct SynthPreset {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::uint32_t seed = 1;
    float duration = 0.0f;    // seconds; 0: until the last layer ends
    float drive = 0.0f;       // tanh saturation amount (0: none)
    float normalize = 0.89f;  // peak level after mixing (0: keep the mix level)
    float gain = 1.0f;        // after normalizing; the result is always kept within [-1, 1]
    bool dcBlock = true;      // take out any constant offset (uneven square waves have one)
    bool loop = false;        // crossfade the end into the start so the clip loops seamlessly
    float loopCrossfade = 0.05f;
    std::vector<SynthLayer> layers;

    float Length() const;
    // Frames the layers render together (each layer's frames within the clip, summed).
    double Work() const;
    // A short soft blip; what a preset that cannot be read becomes.
    static SynthPreset Fallback(const std::string& name);
};

// Reads a preset from JSON text. Never throws: bad JSON gives the fallback preset, and each
// bad field keeps its default; every problem is logged with the preset's name.
SynthPreset ParseSynthPreset(const std::string& name, const std::string& json);

// Renders the preset into a clip named after it. A preset over the work bounds is logged and
// rendered as the fallback blip.
std::shared_ptr<AudioClip> RenderPreset(const SynthPreset& preset);

// "A4" = 440 Hz, "C#5", "Eb3"; -1 when the text is no note name.
float NoteFrequency(const std::string& note);

}  // namespace Engine
