/*
 * Turns JSON text into changes to an InputMap in two ways. Read builds whole bindings, resetting
 * each listed entry to its defaults first; Override changes just the given fields of actions the
 * map already has, then undoes changes that take a control in use elsewhere. Both parse into a
 * Document, read an entry in full into a patch of optionals, and apply the patch only when every
 * field was valid, so a bad entry never leaves a half-changed binding. Problems are logged as they
 * are found and their number is returned.
 */
#include "engine/input/InputBindingsJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/input/KeyNames.h"

namespace Engine::InputBindings {
namespace {

using Json = nlohmann::json;

constexpr const char* kButtons = "buttons";
constexpr const char* kAxes = "axes";

// The document, and the entries ("buttons/Fire") whose names or fields appear twice: the
// parser keeps only one of them, which would hide the mistake.
// clang-tidy 14 reports the implicit members of this aggregate as throwing; none throws.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Document {
    Json root;
    std::set<std::string> repeated;
    // The parser's message; empty when root was parsed, though root may still be something other
    // than an object.
    std::string error;
};

// Runs the parser with a callback that mirrors the open objects and arrays on a stack, so a
// repeated key is noticed as it is read. A second "keys" inside Fire is recorded as
// "buttons/Fire", a second "Fire" likewise, and a second "buttons" section as "buttons".
Document Parse(std::string_view text) {
    Document d;
    struct Frame {
        bool object = false;
        std::set<std::string> keys;
        // The key whose value is being read; the frames' last keys together give the path to the
        // current place.
        std::string last;
    };
    std::vector<Frame> stack;
    auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // Arrays get a frame too, so that each end event pops the frame of its own start.
                stack.push_back({event == Json::parse_event_t::object_start, {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!stack.empty())
                    stack.pop_back();
                break;
            case Json::parse_event_t::key: {
                if (stack.empty())
                    break;
                const std::string key = parsed.get<std::string>();
                if (!stack.back().keys.insert(key).second) {
                    std::string path;
                    int parts = 0;
                    // Takes at most two object levels from the outside in, leaving out the
                    // innermost frame, whose last is still the key before this one. Deeper repeats
                    // thus count against their section and entry.
                    for (std::size_t i = 0; i + 1 < stack.size() && parts < 2; ++i)
                        if (stack[i].object) {
                            path += (parts ? "/" : "") + stack[i].last;
                            ++parts;
                        }
                    // Fewer than two levels means the repeated key is itself a section or an entry
                    // name, so it belongs in the path.
                    if (parts < 2)
                        path += (parts ? "/" : "") + key;
                    d.repeated.insert(path);
                }
                stack.back().last = key;
                break;
            }
            case Json::parse_event_t::value:
                break;
        }
        // Returning false would make the parser drop the value; the callback only watches.
        return true;
    };
    try {
        d.root = Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::exception& e) {
        // A syntax error becomes text for the caller to report, and root stays null.
        d.error = e.what();
    }
    return d;
}

// The fields an entry names. An unset optional leaves the binding's value alone, while a set but
// empty list clears it, so "keys": [] unbinds the keys.
struct ButtonPatch {
    std::optional<std::vector<KeyCode>> keys;
    std::optional<std::vector<int>> mouse;
    std::optional<std::vector<PadButton>> pad;
};

struct AxisPatch {
    std::optional<std::vector<KeyCode>> negative, positive;
    std::optional<std::vector<PadButton>> padNegative, padPositive;
    std::optional<PadAxis> stick;
    std::optional<bool> invertStick, snap;
    std::optional<float> deadZone, sensitivity, gravity;
};

// Translates a list of names through lookup. out is written only after every name has resolved; on
// failure it stays as it was and problem holds the reason. An empty list is valid.
template <class T>
bool ReadList(const Json& value, const std::string& field, const char* kind,
              const std::function<std::optional<T>(std::string_view)>& lookup,
              std::optional<std::vector<T>>& out, std::string& problem) {
    // Checked up front so that get<std::string>() below cannot throw on a number or an object in
    // the list.
    const bool names =
        value.is_array() &&
        std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_string(); });
    if (!names) {
        problem = "'" + field + "' must be a list of " + kind + " names";
        return false;
    }
    std::vector<T> list;
    for (const Json& item : value) {
        const std::string name = item.get<std::string>();
        const std::optional<T> code = lookup(name);
        if (!code) {
            problem = std::string("unknown ") + kind + " name '" + name + "'";
            return false;
        }
        // Compares codes, not names, and keeps the first place: codes 5, 7, 5 become 5, 7.
        if (std::find(list.begin(), list.end(), *code) == list.end())
            list.push_back(*code);
    }
    out = std::move(list);
    return true;
}

bool ReadKeys(const Json& v, const std::string& field, std::optional<std::vector<KeyCode>>& out,
              std::string& problem) {
    return ReadList<KeyCode>(v, field, "key", KeyNames::Key, out, problem);
}
bool ReadPad(const Json& v, const std::string& field, std::optional<std::vector<PadButton>>& out,
             std::string& problem) {
    return ReadList<PadButton>(v, field, "pad button", KeyNames::Pad, out, problem);
}

// %g leaves out trailing zeros, so messages show 0.99 and 1000 rather than 0.990000 and
// 1000.000000.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Both limits are allowed. The comparison is made in double: 0.99f widens to slightly more than
// 0.99, so a written 0.99 passes as the upper limit.
bool ReadNumber(const Json& v, const std::string& field, float min, float max,
                std::optional<float>& out, std::string& problem) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min ||
        v.get<double>() > max) {
        problem = "'" + field + "' must be a number from " + Number(min) + " to " + Number(max);
        return false;
    }
    out = v.get<float>();
    return true;
}

// Strict about the type: 1 and "true" in quotes are refused.
bool ReadBool(const Json& v, const std::string& field, std::optional<bool>& out,
              std::string& problem) {
    if (!v.is_boolean()) {
        problem = "'" + field + "' must be true or false";
        return false;
    }
    out = v.get<bool>();
    return true;
}

// The first bad field ends the entry with nullopt and its reason in problem; what was read before
// it goes with the discarded patch. An unknown field counts as bad, so a misspelling is reported
// instead of silently having no effect. An empty object gives a valid patch that changes nothing.
std::optional<ButtonPatch> ReadButton(const Json& entry, std::string& problem) {
    if (!entry.is_object()) {
        problem = "the entry must be an object";
        return std::nullopt;
    }
    ButtonPatch p;
    for (const auto& [field, v] : entry.items()) {
        bool ok = false;
        if (field == "keys")
            ok = ReadKeys(v, field, p.keys, problem);
        else if (field == "mouse")
            ok = ReadList<int>(v, field, "mouse button", KeyNames::Mouse, p.mouse, problem);
        else if (field == "pad")
            ok = ReadPad(v, field, p.pad, problem);
        else
            problem = "unknown field '" + field + "'";
        if (!ok)
            return std::nullopt;
    }
    return p;
}

// Works like ReadButton: one bad field refuses the whole entry.
std::optional<AxisPatch> ReadAxis(const Json& entry, std::string& problem) {
    if (!entry.is_object()) {
        problem = "the entry must be an object";
        return std::nullopt;
    }
    AxisPatch p;
    for (const auto& [field, v] : entry.items()) {
        bool ok = false;
        if (field == "negative")
            ok = ReadKeys(v, field, p.negative, problem);
        else if (field == "positive")
            ok = ReadKeys(v, field, p.positive, problem);
        else if (field == "padNegative")
            ok = ReadPad(v, field, p.padNegative, problem);
        else if (field == "padPositive")
            ok = ReadPad(v, field, p.padPositive, problem);
        else if (field == "stick") {
            // A value that is not a string also gives nullopt here; the branch below tells the two
            // cases apart for the message.
            const auto stick = v.is_string() ? KeyNames::Stick(v.get<std::string>()) : std::nullopt;
            if (stick) {
                p.stick = stick;
                ok = true;
            } else {
                problem = v.is_string() ? "unknown stick name '" + v.get<std::string>() + "'"
                                        : "'stick' must be a stick name";
            }
        } else if (field == "invertStick")
            ok = ReadBool(v, field, p.invertStick, problem);
        else if (field == "snap")
            ok = ReadBool(v, field, p.snap, problem);
        else if (field == "deadZone")
            ok = ReadNumber(v, field, 0.0f, 0.99f, p.deadZone, problem);
        else if (field == "sensitivity")
            ok = ReadNumber(v, field, 0.0f, 1000.0f, p.sensitivity, problem);
        else if (field == "gravity")
            ok = ReadNumber(v, field, 0.0f, 1000.0f, p.gravity, problem);
        else
            problem = "unknown field '" + field + "'";
        if (!ok)
            return std::nullopt;
    }
    return p;
}

// A given list replaces the old one whole; nothing is merged.
void Apply(const ButtonPatch& p, ButtonBinding& b) {
    if (p.keys)
        b.keys = *p.keys;
    if (p.mouse)
        b.mouseButtons = *p.mouse;
    if (p.pad)
        b.padButtons = *p.pad;
}

void Apply(const AxisPatch& p, AxisBinding& a) {
    if (p.negative)
        a.negativeKeys = *p.negative;
    if (p.positive)
        a.positiveKeys = *p.positive;
    if (p.padNegative)
        a.negativePadButtons = *p.padNegative;
    if (p.padPositive)
        a.positivePadButtons = *p.padPositive;
    // Naming a stick also switches the pad axis on. No field switches it off, so a patch can
    // change the stick but not remove it.
    if (p.stick) {
        a.usePadAxis = true;
        a.padAxis = *p.stick;
    }
    if (p.invertStick)
        a.invertPadAxis = *p.invertStick;
    if (p.snap)
        a.snap = *p.snap;
    if (p.deadZone)
        a.deadZone = *p.deadZone;
    if (p.sensitivity)
        a.sensitivity = *p.sensitivity;
    if (p.gravity)
        a.gravity = *p.gravity;
}

// One device control, named as a bindings file writes it.
struct Control {
    enum Kind { Key, Mouse, Pad } kind;
    int code;
    // Gives std::set its order. kind is compared before code, so a key and a pad button with the
    // same number remain different controls.
    auto operator<=>(const Control&) const = default;
    std::string Name() const {
        switch (kind) {
            case Key:
                return "key " + std::string(KeyNames::Name(static_cast<KeyCode>(code)));
            case Mouse:
                return "mouse button " + std::string(KeyNames::MouseName(code));
            case Pad:
                return "pad button " + std::string(KeyNames::Name(static_cast<PadButton>(code)));
        }
        return {};
    }
};

std::set<Control> Controls(const ButtonBinding& b) {
    std::set<Control> out;
    for (KeyCode k : b.keys)
        out.insert({Control::Key, static_cast<int>(k)});
    for (int m : b.mouseButtons)
        out.insert({Control::Mouse, m});
    for (PadButton p : b.padButtons)
        out.insert({Control::Pad, static_cast<int>(p)});
    return out;
}

// Collects both directions into one set, so a key used on both sides of an axis counts once. The
// stick is not a Control, which means two axes may share one without a clash.
std::set<Control> Controls(const AxisBinding& a) {
    std::set<Control> out;
    for (const auto* keys : {&a.negativeKeys, &a.positiveKeys})
        for (KeyCode k : *keys)
            out.insert({Control::Key, static_cast<int>(k)});
    for (const auto* pads : {&a.negativePadButtons, &a.positivePadButtons})
        for (PadButton p : *pads)
            out.insert({Control::Pad, static_cast<int>(p)});
    return out;
}

// Logs and counts problems. outcome is the usual ending, saying what becomes of the entry; the
// second overload replaces it for a single message. The views are not copies, so the text behind
// them must outlive the reporter.
struct Reporter {
    std::string_view source;
    std::string_view outcome;
    int problems = 0;
    void operator()(const std::string& what) { operator()(what, outcome); }
    void operator()(const std::string& what, std::string_view ending) {
        ++problems;
        Log::Warning(std::string(source) + ": " + what + std::string(ending));
    }
};

std::string EntryLabel(bool button, const std::string& name) {
    return std::string(button ? "button '" : "axis '") + name + "'";
}

}  // namespace

// Returns the number of problems, 0 when everything was taken. Entries are handled one by one, so
// a bad one does not stop the rest, but text that is not a JSON object leaves the map untouched.
int Read(std::string_view text, std::string_view source, InputMap& map) {
    Reporter report{source, "; left out"};
    const Document d = Parse(text);
    if (!d.error.empty() || !d.root.is_object()) {
        report("cannot read the bindings (" +
               (d.error.empty() ? std::string("not a JSON object") : d.error) + ")");
        return report.problems;
    }
    for (const auto& [section, entries] : d.root.items()) {
        const bool buttons = section == kButtons;
        if ((!buttons && section != kAxes) || !entries.is_object()) {
            report("unknown section '" + section + "'");
            continue;
        }
        // Only one of the two sections survived parsing, so using it would lose the other's
        // entries without a word.
        if (d.repeated.count(section)) {
            report("section '" + section + "' listed twice");
            continue;
        }
        for (const auto& [name, entry] : entries.items()) {
            const std::string label = EntryLabel(buttons, name);
            std::string problem;
            // Also true when a field inside the entry is repeated, since Parse records both under
            // the same path.
            if (d.repeated.count(section + "/" + name)) {
                report(label + ": listed twice");
            } else if (buttons) {
                if (const auto p = ReadButton(entry, problem)) {
                    ButtonBinding& b = map.Button(name);
                    // The reset gives fields the entry leaves out their defaults, even if the map
                    // already held this action. It wipes the name as well, so that is set again.
                    b = ButtonBinding{};
                    b.name = name;
                    Apply(*p, b);
                } else {
                    report(label + ": " + problem);
                }
            } else if (const auto p = ReadAxis(entry, problem)) {
                AxisBinding& a = map.Axis(name);
                a = AxisBinding{};
                a.name = name;
                Apply(*p, a);
            } else {
                report(label + ": " + problem);
            }
        }
    }
    return report.problems;
}

// Works in two passes: apply every valid patch while saving what was there, then undo those that
// clash. Checking only at the end lets two actions swap controls, since neither clashes once both
// have changed. Actions the map does not have are reported, never added.
int Override(std::string_view text, std::string_view source, InputMap& map) {
    Reporter report{source, "; it keeps its default controls"};
    const Document d = Parse(text);
    if (!d.error.empty() || !d.root.is_object()) {
        Reporter whole{source, "; the default controls stay"};
        whole("cannot read the bindings (" +
              (d.error.empty() ? std::string("not a JSON object") : d.error) + ")");
        return whole.problems;
    }
    // What each changed action had before, in file order, to put back on a conflict.
    using Saved = std::variant<ButtonBinding, AxisBinding>;
    // Each action appears at most once, as repeated names are refused below. nlohmann::json walks
    // an object in key order, so axes come before buttons and names are sorted within each; that
    // order decides which change is undone first.
    std::vector<Saved> changed;
    for (const auto& [section, entries] : d.root.items()) {
        const bool buttons = section == kButtons;
        if ((!buttons && section != kAxes) || !entries.is_object()) {
            report("unknown section '" + section + "'", "; ignored");
            continue;
        }
        if (d.repeated.count(section)) {
            report("section '" + section + "' listed twice", "; ignored");
            continue;
        }
        for (const auto& [name, entry] : entries.items()) {
            const std::string label = EntryLabel(buttons, name);
            std::string problem;
            if (d.repeated.count(section + "/" + name)) {
                report(label + ": listed twice");
            } else if (buttons) {
                ButtonBinding* b = map.FindButton(name);
                if (!b) {
                    report("unknown action: " + label, "; ignored");
                } else if (const auto p = ReadButton(entry, problem)) {
                    // The copy must be taken before Apply overwrites the binding.
                    changed.emplace_back(*b);
                    Apply(*p, *b);
                } else {
                    report(label + ": " + problem);
                }
            } else {
                AxisBinding* a = map.FindAxis(name);
                if (!a) {
                    report("unknown action: " + label, "; ignored");
                } else if (const auto p = ReadAxis(entry, problem)) {
                    changed.emplace_back(*a);
                    Apply(*p, *a);
                } else {
                    report(label + ": " + problem);
                }
            }
        }
    }

    // A control serves one action. The latest change that takes one another action keeps is
    // undone; undoing can free or retake controls, so look again until nothing clashes.
    auto clash = [&](const void* self, const std::set<Control>& mine) -> std::string {
        // Returns the first clash as text, or an empty string. self is skipped by address, through
        // void pointers because others may hold buttons while self is an axis.
        auto check = [&](const auto& others) -> std::string {
            for (const auto& other : others)
                if (static_cast<const void*>(&other) != self)
                    for (const Control& c : Controls(other))
                        if (mine.count(c))
                            return c.Name() + " is already bound to '" + other.name + "'";
            return {};
        };
        std::string why = check(map.buttons);
        return why.empty() ? check(map.axes) : why;
    };
    // now is the live binding in the map and saved its earlier value. A true result tells the loop
    // below that controls have moved and the search must start again.
    auto undoClash = [&](auto& saved, auto* now, bool button) {
        const std::string why = clash(now, Controls(*now));
        if (why.empty())
            return false;
        report(EntryLabel(button, now->name) + ": " + why);
        *now = saved;
        return true;
    };
    // Suppose Fire moves from Q to E, Jump from E to R, and Run keeps R. Jump clashes with Run and
    // goes back to E; the next pass finds Fire clashing with Jump and returns it to Q.
    for (bool undone = true; undone;) {
        undone = false;
        // Counts down from the last change and stops at the first undo. Only bindings still listed
        // as changed are tested, so an overlap between two unchanged actions is left as it is.
        for (std::size_t i = changed.size(); i-- > 0 && !undone;) {
            if (auto* b = std::get_if<ButtonBinding>(&changed[i]))
                undone = undoClash(*b, map.FindButton(b->name), true);
            else if (auto* a = std::get_if<AxisBinding>(&changed[i]))
                undone = undoClash(*a, map.FindAxis(a->name), false);
            // Dropping the restored entry also guarantees an end: every further pass has one
            // change fewer to undo.
            if (undone)
                changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return report.problems;
}

}  // namespace Engine::InputBindings
