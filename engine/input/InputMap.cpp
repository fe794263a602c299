/*
 * Implements the map that ties named buttons and axes to keys, mouse buttons and pad controls. The
 * Bind calls go through Button or Axis, which search by name and append an empty binding on a
 * miss, so binding an unknown name creates it. The Find calls report a miss as null and add
 * nothing. The references and pointers handed out point into the vectors, so adding another
 * binding of the same type can invalidate them.
 */
#include "engine/input/InputMap.h"

#include <algorithm>

namespace Engine {
namespace {

// Keeps the given order and skips values already there. Each value is looked up after the previous
// one went in, so {J, J} adds J once.
template <class T>
void AppendNew(std::vector<T>& to, std::initializer_list<T> values) {
    for (const T& v : values)
        if (std::find(to.begin(), to.end(), v) == to.end())
            to.push_back(v);
}

template <class Binding>
Binding* FindIn(std::vector<Binding>& list, std::string_view name) {
    for (Binding& b : list)
        if (b.name == name)
            return &b;
    return nullptr;
}

}  // namespace

ButtonBinding& InputMap::Button(std::string_view name) {
    if (ButtonBinding* b = FindButton(name))
        return *b;
    ButtonBinding& b = buttons.emplace_back();
    b.name = std::string(name);
    return b;
}

AxisBinding& InputMap::Axis(std::string_view name) {
    if (AxisBinding* a = FindAxis(name))
        return *a;
    AxisBinding& a = axes.emplace_back();
    a.name = std::string(name);
    return a;
}

ButtonBinding* InputMap::FindButton(std::string_view name) {
    return FindIn(buttons, name);
}
AxisBinding* InputMap::FindAxis(std::string_view name) {
    return FindIn(axes, name);
}
// The cast lets both overloads share one lookup, which itself modifies nothing.
const ButtonBinding* InputMap::FindButton(std::string_view name) const {
    return const_cast<InputMap*>(this)->FindButton(name);
}
const AxisBinding* InputMap::FindAxis(std::string_view name) const {
    return const_cast<InputMap*>(this)->FindAxis(name);
}

InputMap& InputMap::BindKeys(std::string_view button, std::initializer_list<KeyCode> keys) {
    AppendNew(Button(button).keys, keys);
    return *this;
}
InputMap& InputMap::BindMouse(std::string_view button, std::initializer_list<int> mouseButtons) {
    AppendNew(Button(button).mouseButtons, mouseButtons);
    return *this;
}
InputMap& InputMap::BindPad(std::string_view button, std::initializer_list<PadButton> padButtons) {
    AppendNew(Button(button).padButtons, padButtons);
    return *this;
}
InputMap& InputMap::BindAxisKeys(std::string_view axis, std::initializer_list<KeyCode> negative,
                                 std::initializer_list<KeyCode> positive) {
    AxisBinding& a = Axis(axis);
    AppendNew(a.negativeKeys, negative);
    AppendNew(a.positiveKeys, positive);
    return *this;
}
InputMap& InputMap::BindAxisPad(std::string_view axis, std::initializer_list<PadButton> negative,
                                std::initializer_list<PadButton> positive) {
    AxisBinding& a = Axis(axis);
    AppendNew(a.negativePadButtons, negative);
    AppendNew(a.positivePadButtons, positive);
    return *this;
}
// Unlike the key and pad shorthands this replaces: an axis has one stick, so a second call
// overwrites the first.
InputMap& InputMap::BindAxisStick(std::string_view axis, PadAxis stick, bool invert) {
    AxisBinding& a = Axis(axis);
    a.usePadAxis = true;
    a.padAxis = stick;
    a.invertPadAxis = invert;
    return *this;
}

}  // namespace Engine
