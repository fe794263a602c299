/*
 * Turns a SynthPreset into an audio clip, one sample at a time. RenderPreset swaps a preset over
 * the work bounds for the fallback blip, then has RenderLayer add each layer to one shared
 * interleaved float buffer, where oscillator, filters, envelope and tremolo act in that order. The
 * mix then goes through loop crossfade, saturation, offset removal, normalizing and gain, each
 * step working on what the one before left. Oscillator, noise and filter state is local to a
 * layer's rendering, so layers do not disturb each other. NoteFrequency stands apart and turns
 * note names into Hz for the preset reader.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kMaxSeconds = 30.0f;

// Small deterministic generator (xorshift32); std distributions differ between libraries.
struct Noise {
    std::uint32_t s;
    // A zero state would stay zero through all the shifts and xors, so a zero seed is replaced.
    explicit Noise(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

// Band-limited step correction for the square and saw edges.
double PolyBlep(double t, double dt) {
    // t is the phase, with the edge at 0, and dt the phase step per sample. Just after the edge
    // the correction runs from -1 back to 0, so a rising square gets 1 - 1 = 0 at the edge itself,
    // the middle of its jump. With dt at 0 neither branch is taken and nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Callers let the phase grow without wrapping it, as only its fraction counts here. The result
// lies within -1 to 1; Noise has no case of its own and modulates as a sine.
double Lfo(Wave shape, double phase) {
    phase -= std::floor(phase);
    switch (shape) {
        case Wave::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Triangle:
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        default:
            return std::sin(kTwoPi * phase);
    }
}

// Topology-preserving state-variable filter: stays stable while the cutoff moves. The
// coefficients are recomputed only when the cutoff has moved by more than 0.1 %.
struct Svf {
    double ic1 = 0, ic2 = 0;
    // The negative fc makes the first Tick compute the coefficients, whatever the cutoff.
    double fc = -1, k = 0, a1 = 0, a2 = 0, a3 = 0;
    // Returns {low, high}.
    std::pair<double, double> Tick(double v0, double cutoff, double q, double rate) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.49 of the rate, 21609 Hz at 44100.
        const double want = std::clamp(cutoff, 10.0, rate * 0.49);
        if (std::fabs(want - fc) > fc * 1e-3) {
            fc = want;
            const double g = std::tan(3.141592653589793 * fc / rate);
            k = 1.0 / std::max(0.05, q);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return {v2, v0 - k * v1 - v2};
    }
};

// Moves the cutoff by equal ratios: from 200 to 3200 Hz, u = 0.5 gives 200 * 16^0.5 = 800 Hz.
double Sweep(const FilterSettings& f, double u) {
    if (f.cutoffEnd <= 0.0f || f.cutoffEnd == f.cutoff)
        return f.cutoff;
    return f.cutoff * std::pow(static_cast<double>(f.cutoffEnd) / f.cutoff, u);
}

// Adds to what out already holds. The buffer's size, which for loops includes the crossfade tail,
// decides where the layer is cut; a layer starting beyond it adds nothing.
void RenderLayer(const SynthLayer& L, int rate, std::uint32_t seed, std::vector<float>& out,
                 int channels) {
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels);
    const double len = L.envelope.Length();
    if (len <= 0.0)
        return;
    const auto first =
        static_cast<std::size_t>(std::llround(std::max(0.0f, L.start) * static_cast<float>(rate)));
    const std::size_t count = static_cast<std::size_t>(std::ceil(len * rate));
    const std::size_t last = std::min(frames, first + count);
    Noise noise(seed);
    Svf lp, hp;
    double phase = 0, vibPhase = 0, tremPhase = 0;
    double held = noise.Next();
    const double slideStart = L.slideDelay;
    // Without a slide time the slide fills what the delay leaves of the envelope; the tiny minimum
    // avoids dividing by zero when nothing is left.
    const double slideLen = L.slideTime > 0 ? L.slideTime : std::max(1e-6, len - slideStart);
    // Equal-power panning: the squares of the two gains sum to 1, so the centre gives 0.707 on
    // each side.
    const double panL = std::cos((L.pan + 1.0) * 0.25 * 3.141592653589793);
    const double panR = std::sin((L.pan + 1.0) * 0.25 * 3.141592653589793);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / rate;
        double f = L.freq;
        // Both ends must be above 0, as the exponential slide takes their ratio. Halfway from 440
        // to 880 Hz it is at 622 Hz, where a linear slide is at 660.
        if (L.freqEnd > 0.0f && L.freq > 0.0f) {
            const double u = std::clamp((t - slideStart) / slideLen, 0.0, 1.0);
            f = L.slideExponential ? L.freq * std::pow(static_cast<double>(L.freqEnd) / L.freq, u)
                                   : L.freq + (L.freqEnd - L.freq) * u;
        }
        if (L.vibrato.active()) {
            f *= std::exp2(L.vibrato.depth * Lfo(L.vibrato.shape, vibPhase) / 12.0);
            vibPhase += L.vibrato.rate / static_cast<float>(rate);
        }
        // Limiting the step to half a period keeps the pitch at or below half the sample rate.
        const double dt = std::min(0.5, f / rate);
        double v = 0;
        switch (L.wave) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Square: {
                const double duty = std::clamp(static_cast<double>(L.duty), 0.01, 0.99);
                v = phase < duty ? 1.0 : -1.0;
                v += PolyBlep(phase, dt);
                // The falling edge sits at duty, not at 0, so the phase is measured from there and
                // the correction subtracted.
                double p2 = phase - duty;
                if (p2 < 0)
                    p2 += 1.0;
                v -= PolyBlep(p2, dt);
                break;
            }
            case Wave::Saw:
                v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Wave::Triangle:
                v = 1.0 - 4.0 * std::fabs(phase - 0.5);
                break;
            case Wave::Noise:
                // At 0 Hz the phase never moves, so each sample draws a fresh value; above 0 a
                // value is held until the phase wraps.
                v = f > 0 ? held : noise.Next();
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (L.wave == Wave::Noise)
                held = noise.Next();
        }
        const double u = t / len;
        if (L.lowpass.active())
            v = lp.Tick(v, Sweep(L.lowpass, u), L.lowpass.q, rate).first;
        if (L.highpass.active())
            v = hp.Tick(v, Sweep(L.highpass, u), L.highpass.q, rate).second;
        double amp = L.envelope.Level(static_cast<float>(t)) * L.volume;
        if (L.tremolo.active()) {
            // Tremolo only lowers the level: with depth 0.4 the factor swings between 0.6 and 1.
            amp *= 1.0 -
                   Mathf::Clamp01(L.tremolo.depth) * (0.5 + 0.5 * Lfo(L.tremolo.shape, tremPhase));
            tremPhase += L.tremolo.rate / static_cast<float>(rate);
        }
        v *= amp;
        if (channels == 2) {
            out[2 * i] += static_cast<float>(v * panL);
            out[2 * i + 1] += static_cast<float>(v * panR);
        } else {
            out[i] += static_cast<float>(v);
        }
    }
}

}  // namespace

float Envelope::Level(float t) const {
    if (t < 0.0f)
        return 0.0f;
    // Halfway through a fall, curve 1 leaves 0.5 of the drop still to go and curve 2 leaves 0.25.
    auto fall = [this](float u) { return std::pow(1.0f - Mathf::Clamp01(u), curve); };
    // Taking each stage's length off t makes t count from the start of the next. A stage of length
    // 0 fails its test, so its division is never reached.
    if (t < attack)
        return t / attack;
    t -= attack;
    if (t < decay)
        return sustain + (1.0f - sustain) * fall(t / decay);
    t -= decay;
    if (t < hold)
        return sustain;
    t -= hold;
    if (t < release)
        return sustain * fall(t / release);
    return 0.0f;
}

float SynthPreset::Length() const {
    // A positive duration overrides the layers, cutting long ones or leaving silence after short
    // ones.
    if (duration > 0.0f)
        return std::min(duration, kMaxSeconds);
    float end = 0.0f;
    for (const SynthLayer& l : layers)
        end = std::max(end, l.End());
    return std::min(end, kMaxSeconds);
}

double SynthPreset::Work() const {
    // The clamp matches the one in RenderPreset, so the count is made at the rate really used. At
    // 44100 Hz, a 2 s envelope starting at 1 s in a 2.5 s clip counts 1.5 s, or 66150 frames.
    const double rate = std::clamp(sampleRate, 8000, 96000);
    const double clip = Length();
    double frames = 0;
    for (const SynthLayer& l : layers) {
        const double start = std::max(0.0f, l.start);
        frames += std::max(0.0, std::min<double>(l.envelope.Length(), clip - start)) * rate;
    }
    return frames;
}

SynthPreset SynthPreset::Fallback(const std::string& name) {
    SynthPreset p;
    p.name = name;
    p.normalize = 0.3f;
    SynthLayer l;
    l.wave = Wave::Sine;
    l.freq = 660.0f;
    // The times add up to 0.125 s (the third value is a level), far below the work bounds.
    l.envelope = {0.005f, 0.03f, 0.5f, 0.03f, 0.06f, 1.0f};
    p.layers.push_back(l);
    return p;
}

std::shared_ptr<AudioClip> RenderPreset(const SynthPreset& requested) {
    const bool overBudget =
        requested.layers.size() > kMaxSynthLayers || requested.Work() > kMaxSynthLayerFrames;
    if (overBudget)
        Log::Error("Sound preset '" + requested.name +
                   "': " + std::to_string(requested.layers.size()) + " layers rendering " +
                   std::to_string(static_cast<long long>(requested.Work())) +
                   " frames exceed the limit of " + std::to_string(kMaxSynthLayers) +
                   " layers and " + std::to_string(static_cast<long long>(kMaxSynthLayerFrames)) +
                   " frames; using a plain blip instead");
    const SynthPreset preset = overBudget ? SynthPreset::Fallback(requested.name) : requested;
    const int rate = std::clamp(preset.sampleRate, 8000, 96000);
    const int channels = preset.channels == 2 ? 2 : 1;
    const std::size_t frames =
        static_cast<std::size_t>(std::ceil(preset.Length() * static_cast<float>(rate)));
    const std::size_t fade =
        preset.loop
            ? std::min(frames / 2, static_cast<std::size_t>(std::max(0.0f, preset.loopCrossfade) *
                                                            static_cast<float>(rate)))
            : 0;
    // Loops render past their end by the crossfade, which is then folded onto the start.
    std::vector<float> buf((frames + fade) * static_cast<std::size_t>(channels), 0.0f);
    // The index goes into the seed so that noise layers of one preset get different sequences; the
    // unsigned sums may wrap.
    for (std::size_t i = 0; i < preset.layers.size(); ++i)
        RenderLayer(preset.layers[i], rate,
                    preset.seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u + 1u, buf,
                    channels);
    const std::size_t ch = static_cast<std::size_t>(channels);
    // The tail continues the sound right after the last kept frame. It weighs almost 1 at the
    // first frame and fades out from there, so playback jumps back to the start without a break.
    // It holds sound only where a layer's envelope outlasts the clip, as with a duration shorter
    // than the layers.
    for (std::size_t i = 0; i < fade; ++i) {
        const double w =
            (static_cast<double>(i) + 0.5) / static_cast<double>(fade) * 1.5707963267948966;
        for (std::size_t c = 0; c < ch; ++c) {
            float& head = buf[i * ch + c];
            const float tail = buf[(frames + i) * ch + c];
            head = static_cast<float>(head * std::sin(w) + tail * std::cos(w));
        }
    }
    buf.resize(frames * ch);
    if (preset.drive > 0.0f) {
        // Dividing by tanh(drive) leaves a sample of 1 at 1 and lifts quieter ones: with drive 2,
        // 0.5 becomes 0.762 / 0.964 = 0.79.
        const double norm = std::tanh(static_cast<double>(preset.drive));
        for (float& s : buf)
            s = static_cast<float>(std::tanh(preset.drive * s) / norm);
    }
    if (preset.dcBlock) {
        if (preset.loop) {
            // A loop keeps its seam: take the exact mean out rather than filter.
            for (std::size_t c = 0; c < ch; ++c) {
                double mean = 0;
                for (std::size_t i = 0; i < frames; ++i)
                    mean += buf[i * ch + c];
                mean /= static_cast<double>(std::max<std::size_t>(1, frames));
                for (std::size_t i = 0; i < frames; ++i)
                    buf[i * ch + c] -= static_cast<float>(mean);
            }
        } else {
            // One-pole high-pass at 10 Hz: removes the offset of uneven or saturated waves, keeps
            // the bass.
            const double r = 1.0 - kTwoPi * 10.0 / rate;
            // Samples are interleaved, so each channel is filtered on its own. y1 needs the
            // previous input and must be computed before x1 is overwritten.
            for (std::size_t c = 0; c < ch; ++c) {
                double x1 = 0, y1 = 0;
                for (std::size_t i = 0; i < frames; ++i) {
                    const double x = buf[i * ch + c];
                    y1 = x - x1 + r * y1;
                    x1 = x;
                    buf[i * ch + c] = static_cast<float>(y1);
                }
            }
        }
    }
    float peak = 0.0f;
    for (float s : buf)
        peak = std::max(peak, std::fabs(s));
    // One peak for both channels keeps the stereo balance; 1.78 with normalize 0.89 gives a factor
    // of 0.5. A silent mix is not divided by its peak. Where normalize times gain exceeds 1, the
    // clamp below cuts the peaks off.
    const float scale =
        (preset.normalize > 0.0f && peak > 1e-9f ? preset.normalize / peak : 1.0f) * preset.gain;
    for (float& s : buf)
        s = Mathf::Clamp(s * scale, -1.0f, 1.0f);
    auto clip = AudioClip::Create(preset.name, std::move(buf), channels, rate);
    if (!clip)
        Log::Error("Sound '" + preset.name + "' could not be rendered");
    return clip;
}

// "C#5" gives semitone 0 + 1, number (5 + 1) * 12 + 1 = 73 and 440 * 2^(4 / 12) = 554.4 Hz.
// Letters must be capitals, and the octave is one digit, optionally negative.
float NoteFrequency(const std::string& note) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        return -1.0f;
    int semi = kSemis[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semi;
        ++i;
    } else if (note[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= note.size())
        return -1.0f;
    bool neg = false;
    if (note[i] == '-') {
        neg = true;
        ++i;
    }
    // The digit must be the last character, so "A44" is refused, as is a sign with nothing after
    // it.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9')
        return -1.0f;
    const int octave = (neg ? -1 : 1) * (note[i] - '0');
    // A flat C makes semi -1, which lands in the octave below: "Cb4" is 59, the same as "B3".
    const int midi = (octave + 1) * 12 + semi;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

}  // namespace Engine
