#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"

using namespace Engine;

namespace {

// The folder is wiped on each call, so two callers sharing a sub name would delete each other's
// files. An empty variable counts as unset.
std::string TempDir(const std::string& sub) {
    const char* base = std::getenv("SNOUT_TEST_TMP");
    std::string dir = std::string(base && *base ? base : "/tmp/snout-audio-test") + "/" + sub;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The blip is known only by its shape, one sine layer at exactly 660 Hz. A test input that itself
// describes such a layer could not be told apart from it.
bool IsFallback(const SynthPreset& p) {
    return p.layers.size() == 1 && p.layers[0].wave == Wave::Sine && p.layers[0].freq == 660.0f;
}

}  // namespace

TEST(PresetParseTest, UnreadablePresetsAreLoggedAndBecomeABlip) {
    // Well-formed JSON with a proper layer, but all its timed envelope stages are zero, so there
    // is nothing to hear and it must be treated like broken text.
    const char* silentLayer =
        "{\"layers\": [{\"envelope\": {\"attack\": 0, \"decay\": 0, \"hold\": 0, "
        "\"release\": 0}}]}";
    // The inputs fail at different depths: no complete JSON, a root that is not an object, a
    // layers field that is empty or no array, and an array whose entries are not objects.
    for (const char* text : {"", "{", "[1, 2]", "null", "\"layers\"", "{\"layers\": []}",
                             "{\"layers\": 5}", silentLayer, "{\"layers\": [7, \"x\"]}"}) {
        // Made anew for each text, so that a message logged for an earlier input cannot satisfy
        // the check for this one.
        LogCapture log;
        const SynthPreset p = ParseSynthPreset("broken", text);
        EXPECT_TRUE(IsFallback(p)) << text;
        EXPECT_TRUE(log.Contains("Sound preset 'broken'")) << text;
        EXPECT_EQ(p.name, "broken");
        const auto clip = RenderPreset(p);
        ASSERT_TRUE(clip) << text;
        EXPECT_GT(clip->samples(), 0u);
        EXPECT_GT(clip->Peak(), 0.1f);
    }
}

TEST(PresetParseTest, BadFieldsKeepTheirDefaultsAndTheRestIsRead) {
    LogCapture log;
    // Each bad value is wrong in its own way: a number where a bool or an object belongs ("loop",
    // "lowpass"), a number out of range ("drive", "sustain"), an unknown word ("banjo") or a
    // misspelt key ("atack"). Good values sit beside them in the same objects, to show that one
    // bad field does not discard its neighbours.
    const SynthPreset p = ParseSynthPreset("odd", R"({
        "sampleRate": 22050, "seed": 9, "drive": -1, "normalize": "loud", "loop": 1, "atack": 2,
        "_note": "comments are fine",
        "layers": [{
            "wave": "banjo", "freq": "Z9", "freqEnd": 880, "volume": 1e9,
            "envelope": {"attack": -1, "decay": 0.2, "sustain": 2, "hold": 0.3, "release": 0.1},
            "lowpass": 400, "highpass": {"cutoff": 120, "q": 0},
            "vibrato": {"rate": 5, "depth": 1, "shape": "wobble"}
        }]})");
    ASSERT_EQ(p.layers.size(), 1u);
    const SynthLayer& l = p.layers[0];
    // Read as given.
    EXPECT_EQ(p.sampleRate, 22050);
    EXPECT_EQ(p.seed, 9u);
    EXPECT_FLOAT_EQ(l.freqEnd, 880);
    EXPECT_FLOAT_EQ(l.envelope.decay, 0.2f);
    EXPECT_FLOAT_EQ(l.envelope.hold, 0.3f);
    EXPECT_FLOAT_EQ(l.highpass.cutoff, 120);
    EXPECT_FLOAT_EQ(l.vibrato.rate, 5);
    // Defaults kept, each with a warning naming the place.
    const SynthPreset d;
    // Expected values come from default-constructed objects instead of literals, so changing a
    // default does not break this test.
    const SynthLayer dl;
    EXPECT_FLOAT_EQ(p.drive, d.drive);
    EXPECT_FLOAT_EQ(p.normalize, d.normalize);
    EXPECT_EQ(p.loop, d.loop);
    EXPECT_EQ(l.wave, dl.wave);
    EXPECT_FLOAT_EQ(l.freq, dl.freq);
    EXPECT_FLOAT_EQ(l.volume, dl.volume);
    EXPECT_FLOAT_EQ(l.envelope.attack, dl.envelope.attack);
    EXPECT_FLOAT_EQ(l.envelope.sustain, dl.envelope.sustain);
    // A bare number is not taken as a cutoff: the filter stays off, whereas the highpass above
    // keeps its good cutoff and loses only its q.
    EXPECT_FALSE(l.lowpass.active());
    EXPECT_FLOAT_EQ(l.highpass.q, dl.highpass.q);
    EXPECT_EQ(l.vibrato.shape, Wave::Sine);
    for (const char* where :
         {"preset: \"drive\"", "preset: \"normalize\"", "preset: \"loop\"",
          "unknown field \"atack\"", "layers[0]: \"wave\"", "layers[0]: \"freq\" = \"Z9\"",
          "layers[0]: \"volume\"", "layers[0].envelope: \"attack\"",
          "layers[0].envelope: \"sustain\"", "layers[0]: \"lowpass\"", "layers[0].highpass: \"q\"",
          "layers[0].vibrato: \"shape\""})
        EXPECT_TRUE(log.Contains(where)) << where;
    // A key with a leading underscore is a remark and must stay silent, unlike the unknown
    // "atack".
    EXPECT_FALSE(log.Contains("_note"));
}

TEST(PresetParseTest, NotesBecomeLayersAtTheirTimes) {
    LogCapture log;
    // Each note copies the layer and overrides parts of it. Times add up (0.5 + 0.2 = 0.7),
    // volumes multiply (0.8 * 0.5 = 0.4) and hold is replaced. The trailing 3 is no object, so it
    // is logged and adds no layer.
    const SynthPreset p = ParseSynthPreset("tune", R"({"layers": [{
        "wave": "square", "freq": 440, "freqEnd": 880, "start": 0.5, "volume": 0.8,
        "envelope": {"attack": 0.01, "decay": 0.0, "sustain": 1, "hold": 0.1, "release": 0.05},
        "notes": [{"freq": "C5", "at": 0}, {"freq": 100, "at": 0.2, "hold": 0.4, "volume": 0.5}, 3]}]})");
    ASSERT_EQ(p.layers.size(), 2u);
    EXPECT_NEAR(p.layers[0].freq, 523.25f, 0.01f);
    // The layer slides from 440 to 880, a ratio of 2, so a note at 523.25 must end at 1046.5 and
    // not at 880.
    EXPECT_NEAR(p.layers[0].freqEnd, 1046.5f, 0.02f);  // the slide keeps its interval
    EXPECT_FLOAT_EQ(p.layers[0].start, 0.5f);
    EXPECT_FLOAT_EQ(p.layers[1].start, 0.7f);
    EXPECT_FLOAT_EQ(p.layers[1].envelope.hold, 0.4f);
    EXPECT_FLOAT_EQ(p.layers[1].volume, 0.4f);
    // The preset lasts until its latest layer ends: the second one stops at 1.16 s, the first
    // already at 0.66 s.
    EXPECT_FLOAT_EQ(p.Length(), 0.7f + 0.01f + 0.4f + 0.05f);
    EXPECT_TRUE(log.Contains("notes[2]: not an object"));
}

// Notes times layers and the frames they render are bounded, so that no preset stalls the
// start: extra layers are dropped with one warning, and a preset that would still render too
// much becomes the blip.
TEST(PresetParseTest, ThePresetsWorkIsBounded) {
    {
        // 20 layers of 1,000 notes each: 20,000 voices if nothing stopped them.
        std::string notes;
        // The modulo keeps start times within 0 to 29 s, so it is the number of notes that is
        // excessive here, not the length of the sound.
        for (int i = 0; i < 1000; ++i)
            notes += std::string(i ? "," : "") + "{\"at\": " + std::to_string(i % 30) + "}";
        std::string layers;
        for (int i = 0; i < 20; ++i)
            layers += std::string(i ? "," : "") +
                      R"({"envelope": {"hold": 0.01, "release": 0.01}, "notes": [)" + notes + "]}";
        LogCapture log;
        const SynthPreset p = ParseSynthPreset("swarm", R"({"layers": [)" + layers + "]}");
        EXPECT_EQ(p.layers.size(), kMaxSynthLayers);
        // Exactly one line, although thousands of notes are dropped; a warning for each would
        // flood the log.
        EXPECT_EQ(log.Count("layers and notes; the rest are ignored"), 1);
    }
    {
        // 100 layers of 30 s each at 96 kHz: minutes of rendering.
        std::string layers;
        for (int i = 0; i < 100; ++i)
            layers +=
                std::string(i ? "," : "") +
                R"({"wave": "saw", "lowpass": {"cutoff": 900}, "envelope": {"attack": 1, "hold": 28, "release": 1}})";
        const SynthPreset p =
            ParseSynthPreset("drone", R"({"sampleRate": 96000, "layers": [)" + layers + "]}");
        // Parsing keeps all hundred layers, since their count is allowed. The work limit is
        // applied only on rendering: 30 s at 96 kHz is 2,880,000 frames a layer, about 288 million
        // in all.
        ASSERT_EQ(p.layers.size(), 100u);
        EXPECT_GT(p.Work(), kMaxSynthLayerFrames);
        LogCapture log;
        const AudioClipPtr clip = RenderPreset(p);
        ASSERT_TRUE(clip);
        EXPECT_LT(clip->length(), 0.5f) << "rendered as the blip";
        EXPECT_TRUE(log.Contains("Sound preset 'drone'"));
        EXPECT_TRUE(log.Contains("exceed the limit"));
    }
}

// Every name the game plays, and the looping sounds of the vehicles and the jetpack.
TEST(ShippedPresetsTest, EveryGameSoundExistsLoadsCleanlyAndIsWellLevelled) {
    SoundLibrary::Clear();
    LogCapture log;
    const int made = SoundLibrary::LoadFolder("Sounds");
    // Anything logged above or below Info fails the test, so a shipped preset with even one
    // ignored field is caught here.
    for (const auto& [level, line] : log.Lines())
        EXPECT_EQ(level, LogLevel::Info) << line;
    // Would differ if two files ended up under one name, or if clips from elsewhere were still in
    // the library.
    EXPECT_EQ(made, static_cast<int>(SoundLibrary::All().size()));
    for (const char* name :
         {"coin",    "carHit",     "get_hit",   "jump",     "robotAttack", "pigJump",  "Attack_snd",
          "hit1",    "hit2",       "hit3",      "hit4",     "explosion",   "gunshot",  "siren",
          "jetpack", "engine",     "win",       "lose",     "click",       "hit",      "punch",
          "pickup",  "carCrash",   "humanHurt", "humanDie", "enemyHurt",   "enemyDie", "bossHurt",
          "bossDie", "policeHurt", "policeDie"})
        EXPECT_TRUE(SoundLibrary::Has(name)) << name;
    for (const AudioClipPtr& c : SoundLibrary::All()) {
        SCOPED_TRACE(c->name());
        // Mono, so that every sound can be placed in the world.
        EXPECT_EQ(c->channels(), 1);
        EXPECT_GE(c->length(), 0.02f);
        EXPECT_LE(c->length(), 4.5f);
        // Loud enough to hear, never clipped.
        EXPECT_GE(c->Peak(), 0.4f);
        EXPECT_LE(c->Peak(), 0.9f);
        // Peak alone would pass a clip that is one spike in silence: a single 0.8 among 1,000
        // samples has an RMS of about 0.025 and fails below. A mean away from zero would be heard
        // as a click when the sound starts or stops.
        double mean = 0, energy = 0;
        for (float s : c->data()) {
            mean += s;
            energy += static_cast<double>(s) * s;
        }
        mean /= static_cast<double>(c->data().size());
        const double rms = std::sqrt(energy / static_cast<double>(c->data().size()));
        EXPECT_LT(std::fabs(mean), 0.02) << "DC offset";
        EXPECT_GT(rms, 0.05);
    }
    // The looping sounds are long enough not to sound like a buzz and join seamlessly.
    for (const char* name : {"siren", "jetpack", "engine"}) {
        const AudioClipPtr c = SoundLibrary::Get(name);
        ASSERT_TRUE(c);
        EXPECT_GE(c->length(), 1.5f) << name;
        // In a loop the last sample is followed by the first, so a large jump between them would
        // click on every pass.
        EXPECT_LT(std::fabs(c->data().front() - c->data().back()), 0.2f) << name;
    }
    // One-shots end in silence.
    for (const char* name : {"coin", "explosion", "gunshot", "win", "click", "carCrash"}) {
        const AudioClipPtr c = SoundLibrary::Get(name);
        EXPECT_LT(std::fabs(c->data().back()), 0.01f) << name;
    }
}

TEST(SoundLibraryTest, BrokenFilesStillGiveAClipAndUnknownNamesAreReportedOnce) {
    const std::string root = TempDir("library");
    std::filesystem::create_directories(root + "/Snd");
    std::ofstream(root + "/Snd/good.json") << R"({"layers": [{"wave": "triangle", "freq": 300}]})";
    std::ofstream(root + "/Snd/bad.json") << "{ not json";
    std::ofstream(root + "/Snd/notes.txt") << "ignored";
    // Folder names are resolved against this root, so it has to be set before the first load.
    Resources::SetRootOverride(root);
    SoundLibrary::Clear();
    LogCapture log;
    // The broken file counts as loaded because it yields the blip; the .txt file is passed over.
    EXPECT_EQ(SoundLibrary::LoadFolder("Snd"), 2);
    EXPECT_TRUE(log.Contains("Sound preset 'bad'"));
    ASSERT_TRUE(SoundLibrary::Get("good"));
    ASSERT_TRUE(SoundLibrary::Get("bad"));
    EXPECT_GT(SoundLibrary::Get("bad")->samples(), 0u);
    EXPECT_EQ(SoundLibrary::All().size(), 2u);
    EXPECT_EQ(SoundLibrary::Get("nothing"), nullptr);
    // Asked twice on purpose: both calls return null, but only the first may log.
    EXPECT_EQ(SoundLibrary::Get("nothing"), nullptr);
    EXPECT_EQ(log.Count("no clip named 'nothing'"), 1);
    // Folders outside the content root and missing folders are refused with a log line.
    EXPECT_EQ(SoundLibrary::LoadFolder("../etc"), 0);
    EXPECT_EQ(SoundLibrary::LoadFolder("Missing"), 0);
    EXPECT_TRUE(log.Contains("refused folder '../etc'"));
    EXPECT_TRUE(log.Contains("cannot read the folder 'Missing'"));
    // A preset over its size limit is refused unread.
    {
        std::ofstream(root + "/Snd/huge.json").close();
        // Growing the file writes no contents, and one byte over the limit is the smallest size
        // that must be refused. The count stays at 2: the other presets load again, and the
        // refused one is not counted.
        std::filesystem::resize_file(root + "/Snd/huge.json", FileLimits::kSoundPreset + 1);
        log.Clear();
        EXPECT_EQ(SoundLibrary::LoadFolder("Snd"), 2);
        EXPECT_TRUE(log.Contains("larger than the limit"));
        EXPECT_TRUE(log.Contains("Sound preset 'huge': file cannot be read"));
    }
    // The override outlives the test, so leaving it set would send later tests to this temporary
    // folder.
    Resources::SetRootOverride("");
    SoundLibrary::Clear();
}

// Renders the shipped sounds to WAV files (for listening; see the test's tmp folder) and
// checks the files read back as the clips.
TEST(WavFileTest, ShippedSoundsRoundTripThroughWav) {
    SoundLibrary::Clear();
    const std::string dir = TempDir("sounds");
    for (const AudioClipPtr& c : SoundLibrary::All()) {
        const std::string path = dir + "/" + c->name() + ".wav";
        ASSERT_TRUE(WriteWav(*c, path));
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A 44-byte header and two bytes per sample: 1,000 samples make 2,044 bytes.
        ASSERT_EQ(bytes.size(), 44 + 2 * c->data().size());
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        // Builds the little-endian value from its highest byte down, so the result does not depend
        // on the host's byte order: 44 AC 00 00 in hex gives 44100.
        auto u32 = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (int i = 3; i >= 0; --i)
                v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
            return v;
        };
        EXPECT_EQ(u32(24), static_cast<std::uint32_t>(c->frequency()));
        const std::size_t mid = c->data().size() / 2;
        // Going through unsigned char matters: a low byte of 0x80 or more would otherwise be
        // sign-extended and overwrite the high byte in the OR.
        const auto s =
            static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44 + 2 * mid]) |
                                      (static_cast<unsigned char>(bytes[45 + 2 * mid]) << 8));
        // One 16-bit step of tolerance, for the rounding on the way to integers.
        EXPECT_NEAR(s / 32767.0f, c->data()[mid], 1.0f / 32767.0f);
    }
}
