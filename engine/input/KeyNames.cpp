/*
 * Translates between control names and control codes in both directions, using one constant table
 * per kind of control. Reading a name scans the table without regard to case and yields nullopt
 * when no entry fits; writing a code scans the same table and yields an empty view. The kinds stay
 * apart because names repeat: "A" is both a key and a pad button, and "Left" both a key and a
 * mouse button. The caller therefore picks the kind by picking the function.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Engine::KeyNames {
namespace {

using K = KeyCode;
// Both lookup directions and AllKeys read this one table, so a key added here can be parsed,
// written and listed at once. AllKeys returns the names in the order of these rows.
constexpr std::pair<std::string_view, KeyCode> kKeys[] = {
    {"Space", K::Space},
    {"Apostrophe", K::Apostrophe},
    {"Comma", K::Comma},
    {"Minus", K::Minus},
    {"Period", K::Period},
    {"Slash", K::Slash},
    {"Num0", K::Num0},
    {"Num1", K::Num1},
    {"Num2", K::Num2},
    {"Num3", K::Num3},
    {"Num4", K::Num4},
    {"Num5", K::Num5},
    {"Num6", K::Num6},
    {"Num7", K::Num7},
    {"Num8", K::Num8},
    {"Num9", K::Num9},
    {"A", K::A},
    {"B", K::B},
    {"C", K::C},
    {"D", K::D},
    {"E", K::E},
    {"F", K::F},
    {"G", K::G},
    {"H", K::H},
    {"I", K::I},
    {"J", K::J},
    {"K", K::K},
    {"L", K::L},
    {"M", K::M},
    {"N", K::N},
    {"O", K::O},
    {"P", K::P},
    {"Q", K::Q},
    {"R", K::R},
    {"S", K::S},
    {"T", K::T},
    {"U", K::U},
    {"V", K::V},
    {"W", K::W},
    {"X", K::X},
    {"Y", K::Y},
    {"Z", K::Z},
    {"Escape", K::Escape},
    {"Enter", K::Enter},
    {"Tab", K::Tab},
    {"Backspace", K::Backspace},
    {"Insert", K::Insert},
    {"Delete", K::Delete},
    {"Right", K::Right},
    {"Left", K::Left},
    {"Down", K::Down},
    {"Up", K::Up},
    {"PageUp", K::PageUp},
    {"PageDown", K::PageDown},
    {"Home", K::Home},
    {"End", K::End},
    {"F1", K::F1},
    {"F2", K::F2},
    {"F3", K::F3},
    {"F4", K::F4},
    {"F5", K::F5},
    {"F6", K::F6},
    {"F7", K::F7},
    {"F8", K::F8},
    {"F9", K::F9},
    {"F10", K::F10},
    {"F11", K::F11},
    {"F12", K::F12},
    {"LeftShift", K::LeftShift},
    {"LeftControl", K::LeftControl},
    {"LeftAlt", K::LeftAlt},
    {"RightShift", K::RightShift},
    {"RightControl", K::RightControl},
    {"RightAlt", K::RightAlt},
};

using P = PadButton;
constexpr std::pair<std::string_view, PadButton> kPad[] = {
    {"A", P::A},
    {"B", P::B},
    {"X", P::X},
    {"Y", P::Y},
    {"LeftBumper", P::LeftBumper},
    {"RightBumper", P::RightBumper},
    {"Back", P::Back},
    {"Start", P::Start},
    {"Guide", P::Guide},
    {"LeftThumb", P::LeftThumb},
    {"RightThumb", P::RightThumb},
    {"DpadUp", P::DpadUp},
    {"DpadRight", P::DpadRight},
    {"DpadDown", P::DpadDown},
    {"DpadLeft", P::DpadLeft},
};

constexpr std::pair<std::string_view, PadAxis> kSticks[] = {
    {"LeftX", PadAxis::LeftX},
    {"LeftY", PadAxis::LeftY},
    {"RightX", PadAxis::RightX},
    {"RightY", PadAxis::RightY},
    {"LeftTrigger", PadAxis::LeftTrigger},
    {"RightTrigger", PadAxis::RightTrigger},
};

// The position in the array is the button number, so "Left" is 0 and "Button4" is 3. Reordering
// the names would change which button a binding means.
constexpr std::array<std::string_view, kMouseButtons> kMouse = {
    "Left", "Right", "Middle", "Button4", "Button5", "Button6", "Button7", "Button8"};

bool SameName(std::string_view a, std::string_view b) {
    // Equal lengths are checked first, which keeps b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

template <class T, std::size_t N>
std::optional<T> Lookup(const std::pair<std::string_view, T> (&table)[N], std::string_view name) {
    for (const auto& [n, v] : table)
        if (SameName(n, name))
            return v;
    return std::nullopt;
}

template <class T, std::size_t N>
std::string_view NameIn(const std::pair<std::string_view, T> (&table)[N], T value) {
    // Returns the first row with this value, so if a code ever got two names, the earlier row
    // would be the one written out.
    for (const auto& [n, v] : table)
        if (v == value)
            return n;
    return {};
}

}  // namespace

std::optional<KeyCode> Key(std::string_view name) {
    return Lookup(kKeys, name);
}
std::optional<PadButton> Pad(std::string_view name) {
    return Lookup(kPad, name);
}
std::optional<PadAxis> Stick(std::string_view name) {
    return Lookup(kSticks, name);
}
std::optional<int> Mouse(std::string_view name) {
    for (std::size_t i = 0; i < kMouse.size(); ++i)
        if (SameName(kMouse[i], name))
            return static_cast<int>(i);
    return std::nullopt;
}

std::string_view Name(KeyCode key) {
    return NameIn(kKeys, key);
}
std::string_view Name(PadButton button) {
    return NameIn(kPad, button);
}
std::string_view Name(PadAxis axis) {
    return NameIn(kSticks, axis);
}
std::string_view MouseName(int button) {
    // The range check comes before the cast, since a negative button would otherwise turn into a
    // huge index.
    return button >= 0 && button < kMouseButtons ? kMouse[static_cast<std::size_t>(button)]
                                                 : std::string_view();
}

std::vector<std::string_view> AllKeys() {
    std::vector<std::string_view> out;
    // The views point at string literals, so they stay valid after the vector is gone.
    for (const auto& [n, v] : kKeys)
        out.push_back(n);
    return out;
}

}  // namespace Engine::KeyNames
