// Reading synthesizer presets from JSON. Layout of a preset file:
//   { "sampleRate": 44100, "channels": 1, "seed": 1, "duration": 0, "drive": 0,
//     "normalize": 0.89, "gain": 1, "dcBlock": true, "loop": false, "loopCrossfade": 0.05,
//     "layers": [ { "wave": "sine|square|saw|triangle|noise", "duty": 0.5,
//                   "freq": 440 or "A4", "freqEnd": 0, "slide": "exp|linear",
//                   "slideDelay": 0, "slideTime": 0, "start": 0, "volume": 1, "pan": 0,
//                   "envelope": {"attack","decay","sustain","hold","release","curve"},
//                   "vibrato": {"rate","depth","shape"}, "tremolo": {...},
//                   "lowpass": {"cutoff","cutoffEnd","q"}, "highpass": {...},
//                   "notes": [ {"freq": "C5", "at": 0.0, "hold": 0.1, "volume": 1} ] } ] }
// A layer with "notes" becomes one layer per note, each a copy of it at its own pitch and
// start. Keys starting with "_" are comments.
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

using nlohmann::json;

// Reads typed fields of one preset out of parsed JSON. The field readers share a contract: a
// missing key leaves the output alone without a word, and a bad value warns and leaves it too, so
// whatever the caller put there beforehand is the default. The where text is the path shown in the
// log, such as layers[2].notes[0].
class Reader {
public:
    explicit Reader(const std::string& name) : name_(name) {}

    void Warn(const std::string& where, const std::string& what) const {
        Log::Warning("Sound preset '" + name_ + "': " + where + ": " + what);
    }

    // Warns about keys the preset format does not know (usually typos).
    void CheckKeys(const json& obj, const std::string& where,
                   std::initializer_list<const char*> known) const {
        std::set<std::string> k;
        for (const char* s : known)
            k.insert(s);
        // An unknown key is only reported; the other fields are still read. An empty key counts as
        // unknown and is tested before its first character is looked at.
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!k.count(it.key()) && (it.key().empty() || it.key()[0] != '_'))
                Warn(where, "unknown field \"" + it.key() + "\" ignored");
    }

    // A value out of range is refused, not clamped: a layer volume of 12, with a limit of 10,
    // stays at its default of 1.
    void Float(const json& obj, const char* key, float& out, float lo, float hi,
               const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end())
            return;
        if (!it->is_number()) {
            Warn(where, std::string("\"") + key + "\" is not a number; using " + Num(out));
            return;
        }
        const double v = it->get<double>();
        // NaN would pass both range comparisons, hence the separate test. The check is made on the
        // double, before it is narrowed to float.
        if (!std::isfinite(v) || v < lo || v > hi) {
            Warn(where, std::string("\"") + key + "\" = " + Num(static_cast<float>(v)) +
                            " is outside [" + Num(lo) + ", " + Num(hi) + "]; using " + Num(out));
            return;
        }
        out = static_cast<float>(v);
    }

    // Goes through Float, so a fraction is accepted and cut off: 2.7 reads as 2. A float holds
    // every whole number up to 2^24 exactly, which is the seed's upper limit; a higher limit would
    // lose digits.
    void Int(const json& obj, const char* key, int& out, int lo, int hi,
             const std::string& where) const {
        float v = static_cast<float>(out);
        Float(obj, key, v, static_cast<float>(lo), static_cast<float>(hi), where);
        out = static_cast<int>(v);
    }

    void Bool(const json& obj, const char* key, bool& out, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end())
            return;
        // Numbers such as 0 and 1 are not taken for booleans.
        if (!it->is_boolean()) {
            Warn(where, std::string("\"") + key + "\" is not true or false");
            return;
        }
        out = it->get<bool>();
    }

    // A frequency: Hz or a note name.
    void Freq(const json& obj, const char* key, float& out, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end())
            return;
        // NoteFrequency gives -1 for text that is no note, so a number in quotes such as "440" is
        // refused. Plain numbers take the range check in Float, where 0 passes, as it means white
        // noise or no slide.
        if (it->is_string()) {
            const float f = NoteFrequency(it->get<std::string>());
            if (f > 0)
                out = f;
            else
                Warn(where, std::string("\"") + key + "\" = \"" + it->get<std::string>() +
                                "\" is no note name");
            return;
        }
        Float(obj, key, out, 0.0f, 40000.0f, where);
    }

    // Serves both a layer's wave and a modulation's shape. Names must match exactly, in lower
    // case.
    void WaveOf(const json& obj, const char* key, Wave& out, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end())
            return;
        static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                              {"square", Wave::Square},
                                                              {"saw", Wave::Saw},
                                                              {"triangle", Wave::Triangle},
                                                              {"noise", Wave::Noise}};
        if (it->is_string())
            for (auto& [n, w] : kWaves)
                if (it->get<std::string>() == n) {
                    out = w;
                    return;
                }
        // Reached by an unknown name as well as by a value that is not a string; dump() can print
        // either.
        Warn(where,
             std::string("\"") + key + "\" = " + it->dump() + " is no waveform; using the default");
    }

    // The pointer leads into the parsed document and is valid only as long as that lives. Null
    // tells the caller to keep its defaults, whether the key is missing or of the wrong type.
    const json* Object(const json& obj, const char* key, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end())
            return nullptr;
        if (!it->is_object()) {
            Warn(where, std::string("\"") + key + "\" is not an object; ignored");
            return nullptr;
        }
        return &*it;
    }

    void Envelope_(const json& obj, Envelope& e, const std::string& where) const {
        const json* env = Object(obj, "envelope", where);
        if (!env)
            return;
        const std::string w = where + ".envelope";
        CheckKeys(*env, w, {"attack", "decay", "sustain", "hold", "release", "curve"});
        Float(*env, "attack", e.attack, 0, 30, w);
        Float(*env, "decay", e.decay, 0, 30, w);
        Float(*env, "sustain", e.sustain, 0, 1, w);
        Float(*env, "hold", e.hold, 0, 30, w);
        Float(*env, "release", e.release, 0, 30, w);
        // The lower limit stays above 0 because a power of 0 is 1 everywhere: the level would not
        // fall at all during decay and release.
        Float(*env, "curve", e.curve, 0.1f, 10, w);
    }

    // The depth limit comes from the caller since the unit differs: up to 24 semitones for
    // vibrato, up to 1 for tremolo. Rate and depth both start at 0 and the effect needs both, so
    // giving just one leaves it off.
    void Mod(const json& obj, const char* key, Modulation& m, float maxDepth,
             const std::string& where) const {
        const json* o = Object(obj, key, where);
        if (!o)
            return;
        const std::string w = where + "." + key;
        CheckKeys(*o, w, {"rate", "depth", "shape"});
        Float(*o, "rate", m.rate, 0, 200, w);
        Float(*o, "depth", m.depth, 0, maxDepth, w);
        WaveOf(*o, "shape", m.shape, w);
    }

    void Filter(const json& obj, const char* key, FilterSettings& f,
                const std::string& where) const {
        const json* o = Object(obj, key, where);
        if (!o)
            return;
        const std::string w = where + "." + key;
        CheckKeys(*o, w, {"cutoff", "cutoffEnd", "q"});
        // The cutoff starts at 0 and is what switches the filter on, so an object with only "q"
        // has no effect.
        Float(*o, "cutoff", f.cutoff, 0, 40000, w);
        Float(*o, "cutoffEnd", f.cutoffEnd, 0, 40000, w);
        Float(*o, "q", f.q, 0.05f, 40, w);
    }

    // Adds a layer unless the preset already has as many as may be rendered.
    bool Push(std::vector<SynthLayer>& out, const SynthLayer& layer,
              const std::string& where) const {
        // With the cap applied here, a preset read from JSON can exceed the renderer's bounds by
        // its frames but not by its number of layers.
        if (out.size() >= kMaxSynthLayers) {
            if (!warnedLayers_)
                Warn(where, "more than " + std::to_string(kMaxSynthLayers) +
                                " layers and notes; the rest are ignored");
            warnedLayers_ = true;
            return false;
        }
        out.push_back(layer);
        return true;
    }

    // False once the preset has as many layers as may be rendered.
    bool Layer(const json& obj, std::vector<SynthLayer>& out, const std::string& where) const {
        SynthLayer l;
        CheckKeys(
            obj, where,
            {"wave", "duty", "freq", "freqEnd", "slide", "slideDelay", "slideTime", "start",
             "volume", "pan", "envelope", "vibrato", "tremolo", "lowpass", "highpass", "notes"});
        WaveOf(obj, "wave", l.wave, where);
        // Must stay between reading the wave and reading "freq": noise without a frequency then
        // becomes white instead of being held at the 440 Hz default.
        if (l.wave == Wave::Noise)
            l.freq = 0.0f;
        Float(obj, "duty", l.duty, 0.01f, 0.99f, where);
        Freq(obj, "freq", l.freq, where);
        Freq(obj, "freqEnd", l.freqEnd, where);
        // A value that is not text equals neither word and ends in the warning, with the slide
        // left exponential.
        if (auto it = obj.find("slide"); it != obj.end()) {
            if (*it == "exp")
                l.slideExponential = true;
            else if (*it == "linear")
                l.slideExponential = false;
            else
                Warn(where, "\"slide\" must be \"exp\" or \"linear\"");
        }
        Float(obj, "slideDelay", l.slideDelay, 0, 30, where);
        Float(obj, "slideTime", l.slideTime, 0, 30, where);
        Float(obj, "start", l.start, 0, 30, where);
        Float(obj, "volume", l.volume, 0, 10, where);
        Float(obj, "pan", l.pan, -1, 1, where);
        Envelope_(obj, l.envelope, where);
        Mod(obj, "vibrato", l.vibrato, 24, where);
        Mod(obj, "tremolo", l.tremolo, 1, where);
        Filter(obj, "lowpass", l.lowpass, where);
        Filter(obj, "highpass", l.highpass, where);
        auto notes = obj.find("notes");
        if (notes == obj.end())
            return Push(out, l, where);
        if (!notes->is_array()) {
            Warn(where, "\"notes\" is not a list; playing the layer once");
            return Push(out, l, where);
        }
        // Each entry that is an object becomes a layer of its own and the layer itself is not
        // added, so an empty list adds nothing.
        for (std::size_t i = 0; i < notes->size(); ++i) {
            const json& n = (*notes)[i];
            const std::string w = where + ".notes[" + std::to_string(i) + "]";
            if (!n.is_object()) {
                Warn(w, "not an object; skipped");
                continue;
            }
            CheckKeys(n, w, {"freq", "at", "hold", "volume"});
            // Copied after all the layer's fields are read, so a note only has to name what
            // differs.
            SynthLayer note = l;
            float at = 0;
            Freq(n, "freq", note.freq, w);
            // Keeps the slide's interval instead of its end: a layer from 440 to 880 Hz with a
            // note at 523.25 Hz slides to 1046.5 Hz. The layer's frequency must be above 0, as it
            // is the divisor.
            if (l.freqEnd > 0 && l.freq > 0)
                note.freqEnd = l.freqEnd * note.freq / l.freq;
            Float(n, "at", at, 0, 30, w);
            // A note's hold replaces the layer's, while its volume multiplies and its "at" adds.
            // Layer volume 0.5 with note volume 0.8 gives 0.4; start 0.5 with "at" 0.25 gives
            // 0.75.
            Float(n, "hold", note.envelope.hold, 0, 30, w);
            float vol = 1;
            Float(n, "volume", vol, 0, 10, w);
            note.volume *= vol;
            note.start = l.start + at;
            // A full list ends this loop and, through the return value, the loop over the layers
            // in ParseSynthPreset.
            if (!Push(out, note, w))
                return false;
        }
        return true;
    }

    static std::string Num(float v) {
        char buf[32];
        // %g drops trailing zeros, so a limit is logged as 0.05 and not as 0.050000.
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }

private:
    // A reference, not a copy: the string must outlive the reader, as the argument of
    // ParseSynthPreset does.
    const std::string& name_;
    // Mutable because Push is const like the other readers, yet has to remember that it has
    // warned.
    mutable bool warnedLayers_ = false;
};

}  // namespace

SynthPreset ParseSynthPreset(const std::string& name, const std::string& text) {
    // The last argument turns exceptions off, so bad syntax gives a discarded value, which is
    // tested next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Sound preset '" + name + "': not a JSON object; using a plain blip instead");
        return SynthPreset::Fallback(name);
    }
    const Reader r(name);
    SynthPreset p;
    p.name = name;
    const std::string w = "preset";
    r.CheckKeys(doc, w,
                {"sampleRate", "channels", "seed", "duration", "drive", "normalize", "gain",
                 "dcBlock", "loop", "loopCrossfade", "layers"});
    r.Int(doc, "sampleRate", p.sampleRate, 8000, 96000, w);
    r.Int(doc, "channels", p.channels, 1, 2, w);
    // Int works on an int, so the unsigned seed passes through one; the lower limit of 0 keeps the
    // cast back from wrapping.
    int seed = static_cast<int>(p.seed);
    r.Int(doc, "seed", seed, 0, 1 << 24, w);
    p.seed = static_cast<std::uint32_t>(seed);
    r.Float(doc, "duration", p.duration, 0, 30, w);
    r.Float(doc, "drive", p.drive, 0, 50, w);
    r.Float(doc, "normalize", p.normalize, 0, 1, w);
    r.Float(doc, "gain", p.gain, 0, 4, w);
    r.Bool(doc, "dcBlock", p.dcBlock, w);
    r.Bool(doc, "loop", p.loop, w);
    r.Float(doc, "loopCrossfade", p.loopCrossfade, 0, 5, w);
    auto layers = doc.find("layers");
    // A missing "layers", or one that is not a list, gets no message here; it leaves p.layers
    // empty and so leads to the fallback below.
    if (layers != doc.end() && layers->is_array()) {
        for (std::size_t i = 0; i < layers->size(); ++i) {
            const std::string lw = "layers[" + std::to_string(i) + "]";
            if ((*layers)[i].is_object()) {
                if (!r.Layer((*layers)[i], p.layers, lw))
                    break;
            } else
                r.Warn(lw, "not an object; skipped");
        }
    }
    // The length is 0 when no duration is set and no layer ends after 0 s; rendering that would
    // give a clip without frames.
    if (p.layers.empty() || p.Length() <= 0.0f) {
        Log::Error("Sound preset '" + name + "': no audible layer; using a plain blip instead");
        return SynthPreset::Fallback(name);
    }
    return p;
}

}  // namespace Engine
