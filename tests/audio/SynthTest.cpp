/*
 * Renders small synthesizer presets and measures the clips that come out instead of comparing them
 * with stored audio. Tone builds a layer, One wraps it in a preset, and a test changes a few
 * fields before handing the preset to RenderPreset. Rising and Rms then turn stretches of samples
 * into a pitch or a loudness. The envelope and note name tests call their functions directly,
 * without rendering. Expected counts follow from sample rates and envelope times, so changing a
 * default of the helpers shifts numbers in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/audio/Synth.h"

using namespace Engine;

namespace {

// The default envelope has no attack, decay or release and holds full level for 0.5 s, so a tone
// lasts 4000 frames at the default 8000 Hz and its loudness is constant throughout.
SynthLayer Tone(Wave w, float freq, Envelope env = {0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f}) {
    SynthLayer l;
    l.wave = w;
    l.freq = freq;
    l.envelope = env;
    return l;
}

// Normalizing and the DC block keep the preset's own defaults here; tests that measure raw levels
// have to switch them off themselves.
SynthPreset One(SynthLayer l, int rate = 8000) {
    SynthPreset p;
    p.name = "t";
    p.sampleRate = rate;
    p.layers.push_back(l);
    return p;
}

// Sign changes from negative to positive in [from, to) seconds.
int Rising(const AudioClip& c, float from, float to) {
    // A periodic wave rises through zero once per cycle, so the count divided by the seconds is
    // the frequency. Indices are computed as time times rate, which fits mono clips only: a stereo
    // clip interleaves its channels in data().
    const auto& d = c.data();
    const auto a = static_cast<std::size_t>(from * static_cast<float>(c.frequency()));
    const auto b =
        std::min(d.size(), static_cast<std::size_t>(to * static_cast<float>(c.frequency())));
    int n = 0;
    // Starts one past the first sample because each step looks back at d[i - 1].
    for (std::size_t i = a + 1; i < b; ++i)
        if (d[i - 1] < 0 && d[i] >= 0)
            ++n;
    return n;
}

// The range is half open and must not be empty, since the sum is divided by b - a; the caller also
// keeps b within the data. A full-scale sine gives about 0.707, a full-scale square wave 1.
double Rms(const std::vector<float>& d, std::size_t a, std::size_t b) {
    double s = 0;
    for (std::size_t i = a; i < b; ++i)
        s += static_cast<double>(d[i]) * d[i];
    return std::sqrt(s / static_cast<double>(b - a));
}

}  // namespace

TEST(SynthTest, SameSeedSameSamplesOtherSeedOtherNoise) {
    SynthPreset p = One(Tone(Wave::Noise, 0));
    p.layers.push_back(Tone(Wave::Square, 330));
    p.layers[1].vibrato = {5, 1, Wave::Sine};
    p.layers[0].lowpass = {3000, 300, 2};
    p.seed = 42;
    // The same preset object is rendered twice and compared sample for sample, so noise state
    // carried over from one render to the next would show up here.
    const auto a = RenderPreset(p), b = RenderPreset(p);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->data(), b->data());
    p.seed = 43;
    EXPECT_NE(RenderPreset(p)->data(), a->data());
}

TEST(SynthTest, EnvelopeLevelsThroughEveryStage) {
    // In order: attack, decay, sustain level, hold, release, curve. The stages therefore end at
    // 0.1, 0.3, 0.6 and 1.0 s.
    const Envelope e{0.1f, 0.2f, 0.5f, 0.3f, 0.4f, 1.0f};
    struct Case {
        float t, level;
    };
    // With curve 1 the stages are straight lines. At 0.2 s the decay from 1 to 0.5 is half done,
    // giving 0.75; at 0.8 s the release from 0.5 to 0 is half done, giving 0.25. Times before the
    // start and after the end give 0.
    for (const Case c : {Case{-0.01f, 0},
                         {0, 0},
                         {0.05f, 0.5f},
                         {0.1f, 1.0f},
                         {0.2f, 0.75f},
                         {0.3f, 0.5f},
                         {0.45f, 0.5f},
                         {0.6f, 0.5f},
                         {0.8f, 0.25f},
                         {1.0f, 0},
                         {2.0f, 0}})
        EXPECT_NEAR(e.Level(c.t), c.level, 1e-4f) << "t=" << c.t;
    // Only the four times add up: 0.1 + 0.2 + 0.3 + 0.4. The sustain level and the curve are not
    // durations.
    EXPECT_FLOAT_EQ(e.Length(), 1.0f);
    // A steeper curve falls faster at first and still reaches the same end points.
    Envelope steep = e;
    steep.curve = 3.0f;
    EXPECT_LT(steep.Level(0.8f), e.Level(0.8f));
    EXPECT_NEAR(steep.Level(0.3f), 0.5f, 1e-4f);
    EXPECT_NEAR(steep.Level(0.9999f), 0.0f, 1e-3f);
    // No attack: full level at once.
    EXPECT_FLOAT_EQ((Envelope{0, 0.1f, 0.5f, 0, 0, 1}).Level(0), 1.0f);
}

TEST(SynthTest, ClipLengthFollowsLayersStartAndDuration) {
    struct Case {
        float start, duration;
        std::size_t frames;
    };
    // Envelope of 0.01 + 0.02 + 0.1 + 0.12 = 0.25 s at 8 kHz.
    for (const Case c : {Case{0, 0, 2000}, {0.5f, 0, 6000}, {0, 0.1f, 800}, {0, 1.0f, 8000}}) {
        SynthLayer l = Tone(Wave::Sine, 440, {0.01f, 0.02f, 0.5f, 0.1f, 0.12f, 1.0f});
        l.start = c.start;
        SynthPreset p = One(l);
        p.duration = c.duration;
        const auto clip = RenderPreset(p);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples(), c.frames) << "start " << c.start << " duration " << c.duration;
        // Silence before the layer starts, sound once it plays.
        const auto first = static_cast<std::size_t>(c.start * 8000);
        for (std::size_t i = 0; i < first; ++i)
            ASSERT_EQ(clip->data()[i], 0.0f);
        // The window is 50 ms, long enough to pass the attack and decay, and is clamped to the end
        // of the clip.
        EXPECT_GT(Rms(clip->data(), first, std::min<std::size_t>(first + 400, clip->samples())),
                  0.1);
    }
    // The envelope ends at silence: the last samples of a released layer are quiet.
    const auto clip =
        RenderPreset(One(Tone(Wave::Square, 200, {0.01f, 0.0f, 1.0f, 0.1f, 0.1f, 1.0f})));
    // Eight frames before the end, 8 of the release's 800 frames remain, so the level is down to
    // about 0.01.
    EXPECT_LT(Rms(clip->data(), clip->samples() - 8, clip->samples()), 0.02);
    EXPECT_GT(Rms(clip->data(), 0, clip->samples()), 0.3);
}

TEST(SynthTest, NormalizesToThePeakAndNeverClips) {
    SynthPreset p = One(Tone(Wave::Sine, 440));
    // Three times full scale: the default normalizing has to bring it down to 0.89, and with
    // normalizing off the limiter has to stop it at 1.
    p.layers[0].volume = 3.0f;
    EXPECT_NEAR(RenderPreset(p)->Peak(), 0.89f, 1e-3f);
    p.normalize = 0;  // the mix level as it is, but limited to full scale
    p.dcBlock = false;
    EXPECT_FLOAT_EQ(RenderPreset(p)->Peak(), 1.0f);
    p.layers[0].volume = 0.5f;
    EXPECT_NEAR(RenderPreset(p)->Peak(), 0.5f, 1e-3f);
    p.normalize = 0.9f;
    // A peak of 0.9 times a gain of 4 would be 3.6, so this holds only if the limit also covers
    // the gain.
    p.gain = 4.0f;
    const auto loud = RenderPreset(p);
    for (float s : loud->data())
        ASSERT_LE(std::fabs(s), 1.0f);
    // Saturation keeps the level and squares the wave off.
    SynthPreset driven = One(Tone(Wave::Sine, 100)), plain = driven;
    // The plain preset was copied before this line, so the two differ in drive alone.
    driven.drive = 8;
    driven.dcBlock = plain.dcBlock = false;
    const auto d = RenderPreset(driven), clean = RenderPreset(plain);
    EXPECT_NEAR(d->Peak(), 0.89f, 1e-3f);
    // At equal peaks a sine has an RMS of 0.707 of the peak and a square wave all of it, a ratio
    // of at most 1.41; 1.2 asks for a clear move towards the square.
    EXPECT_GT(Rms(d->data(), 0, d->samples()), Rms(clean->data(), 0, clean->samples()) * 1.2);
}

TEST(SynthTest, OscillatorsPlayTheirFrequencyAndSlide) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        const auto clip = RenderPreset(One(Tone(w, 250, {0, 0, 1, 1, 0, 1}), 16000));
        EXPECT_NEAR(Rising(*clip, 0, 1), 250, 3) << static_cast<int>(w);
    }
    SynthLayer up = Tone(Wave::Sine, 200, {0, 0, 1, 1, 0, 1});
    // Two octaves in one second: the pitch is 200 * 4^t, which is about 214 Hz at 0.05 s and 746
    // Hz at 0.95 s, the middles of the two windows below.
    up.freqEnd = 800;
    const auto slid = RenderPreset(One(up, 16000));
    EXPECT_NEAR(Rising(*slid, 0, 0.1f), 20 * 1.07, 3);  // ~214 Hz average at the start
    EXPECT_NEAR(Rising(*slid, 0.9f, 1.0f), 75, 4);      // ~750 Hz near the end
    // A linear slide that is done halfway holds the end frequency.
    up.slideExponential = false;
    up.slideTime = 0.5f;
    const auto held = RenderPreset(One(up, 16000));
    // 800 Hz over the 0.4 s window gives 320 cycles.
    EXPECT_NEAR(Rising(*held, 0.6f, 1.0f), 320, 3);
    // Vibrato swings the pitch both ways around the note.
    SynthLayer vib = Tone(Wave::Sine, 400, {0, 0, 1, 1, 0, 1});
    // At 2 Hz each half of the square lasts 0.25 s. Twelve semitones up is 800 Hz, or 200 cycles
    // in the first half; twelve down is 200 Hz, or 50 cycles in the second.
    vib.vibrato = {2, 12, Wave::Square};  // an octave up, then down
    const auto v = RenderPreset(One(vib, 16000));
    EXPECT_NEAR(Rising(*v, 0.0f, 0.25f), 200, 3);
    EXPECT_NEAR(Rising(*v, 0.25f, 0.5f), 50, 3);
}

TEST(SynthTest, FiltersRemoveTheBandOutsideTheCutoff) {
    struct Case {
        float freq;
        FilterSettings low, high;
        double minRatio, maxRatio;  // output RMS over unfiltered RMS
    };
    for (const Case c : {Case{5000, {300, 0, 0.707f}, {}, 0, 0.05},  // far above a low-pass
                         Case{100, {300, 0, 0.707f}, {}, 0.9, 1.1},  // below it
                         Case{100, {}, {3000, 0, 0.707f}, 0, 0.05},  // far below a high-pass
                         Case{6000, {}, {300, 0, 0.707f}, 0.9, 1.1}}) {
        SynthLayer l = Tone(Wave::Sine, c.freq);
        SynthPreset plain = One(l, 44100);
        // Normalizing would lift the filtered tone back to the same peak and hide what the filter
        // took away.
        plain.normalize = 0;
        l.lowpass = c.low;
        l.highpass = c.high;
        SynthPreset filtered = One(l, 44100);
        filtered.normalize = 0;
        const auto a = RenderPreset(plain), b = RenderPreset(filtered);
        // The first 2000 frames, about 45 ms, are left out so that the filter's settling does not
        // count.
        const double ratio =
            Rms(b->data(), 2000, b->samples()) / Rms(a->data(), 2000, a->samples());
        EXPECT_GE(ratio, c.minRatio) << c.freq;
        EXPECT_LE(ratio, c.maxRatio) << c.freq;
    }
    // A cutoff sweep darkens noise over time.
    SynthLayer n = Tone(Wave::Noise, 0, {0, 0, 1, 1, 0, 1});
    n.lowpass = {8000, 200, 0.707f};
    const auto swept = RenderPreset(One(n, 44100));
    // Mean squared step over mean power. Dividing by the power cancels the loudness, so only the
    // share of high frequencies counts and the fading of swept noise cannot distort the result.
    auto roughness = [&](std::size_t a, std::size_t b) {
        double diff = 0, sum = 0;
        for (std::size_t i = a + 1; i < b; ++i) {
            diff += std::pow(swept->data()[i] - swept->data()[i - 1], 2);
            sum += std::pow(swept->data()[i], 2);
        }
        return diff / sum;
    };
    EXPECT_GT(roughness(0, 4410), 10 * roughness(39690, 44100));
}

TEST(SynthTest, TremoloAndLoopCrossfade) {
    SynthLayer l = Tone(Wave::Sine, 1000, {0, 0, 1, 1, 0, 1});
    // One period is 4000 frames at 16 kHz, so the trough falls at frame 1000 and the crest at
    // 3000; the windows below lie around them.
    l.tremolo = {4, 1.0f, Wave::Sine};
    const auto t = RenderPreset(One(l, 16000));
    // The 4 Hz tremolo silences the tone a quarter period in and gives it full level three
    // quarters in.
    EXPECT_LT(Rms(t->data(), 900, 1100), 0.05);
    EXPECT_GT(Rms(t->data(), 2900, 3100), 0.55);

    // A looped, sustained tone joins its end to its start without a jump.
    SynthLayer tone = Tone(Wave::Sine, 437, {0, 0, 1, 2, 0, 1});
    SynthPreset p = One(tone, 44100);
    // 437 Hz for 0.2513 s is about 109.8 cycles. The fraction matters: a whole number of cycles
    // would join cleanly even without a crossfade. The envelope holds for 2 s, so the tone is
    // still at full level at the cut.
    p.duration = 0.2513f;
    // The largest step between neighbouring samples serves as the yardstick for what counts as a
    // jump in this very clip.
    auto maxStep = [](const AudioClip& c) {
        float m = 0;
        for (std::size_t i = 1; i < c.samples(); ++i) {
            m = std::max(m, std::fabs(c.data()[i] - c.data()[i - 1]));
        }
        return m;
    };
    p.loop = true;
    const auto looped = RenderPreset(p);
    ASSERT_EQ(looped->samples(), static_cast<std::size_t>(std::ceil(0.2513f * 44100)));
    const float seam = std::fabs(looped->data().front() - looped->data().back());
    EXPECT_LE(seam, 2.0f * maxStep(*looped));
    p.loop = false;
    const auto cut = RenderPreset(p);
    // The control case: without the loop the wave stops about 0.8 of the way through a cycle, far
    // from where it began.
    EXPECT_GT(std::fabs(cut->data().front() - cut->data().back()), 4.0f * maxStep(*cut));
}

TEST(SynthTest, StereoPansLayers) {
    SynthPreset p = One(Tone(Wave::Sine, 300));
    p.channels = 2;
    p.layers[0].pan = -1.0f;
    SynthLayer right = Tone(Wave::Square, 500);
    right.pan = 1.0f;
    right.start = 1.0f;
    p.layers.push_back(right);
    const auto c = RenderPreset(p);
    ASSERT_EQ(c->channels(), 2);
    // The second layer starts at 1.0 s and lasts 0.5 s, so the clip has 12000 frames. samples()
    // counts frames, while data() holds two floats for each, left first.
    ASSERT_EQ(c->samples(), 8000u * 3 / 2);
    double left = 0, rightFirstHalf = 0, leftSecond = 0;
    for (std::size_t i = 0; i < 4000; ++i) {
        left += std::fabs(c->data()[2 * i]);
        rightFirstHalf += std::fabs(c->data()[2 * i + 1]);
    }
    for (std::size_t i = 8000; i < 12000; ++i)
        leftSecond += std::fabs(c->data()[2 * i]);
    // Over 4000 frames this asks for a mean level of 0.25, which a panned but audible sine passes
    // easily.
    EXPECT_GT(left, 1000);
    EXPECT_LT(rightFirstHalf, 1e-3);
    EXPECT_LT(leftSecond, 1e-3);
}

TEST(SynthTest, NoteNames) {
    struct Case {
        const char* note;
        float hz;
    };
    // Equal temperament from A4: C#5 is four semitones up, 440 * 2^(4/12), and B-1 is 58 down,
    // with a negative octave. The answer for a malformed name is -1, which covers unknown letters,
    // lower case, a missing octave and an octave of two digits.
    for (const Case c : {Case{"A4", 440},
                         {"C4", 261.626f},
                         {"C#5", 554.365f},
                         {"Eb3", 155.563f},
                         {"A0", 27.5f},
                         {"B-1", 15.434f},
                         {"H2", -1},
                         {"A", -1},
                         {"A10", -1},
                         {"c4", -1},
                         {"A#", -1},
                         {"", -1}})
        EXPECT_NEAR(NoteFrequency(c.note), c.hz, 0.01f) << c.note;
}
