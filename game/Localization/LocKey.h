#pragma once
// Marks a text literal as a localization key.
//
// Designer data written in code (level descriptions, tutorial steps, label keys, target
// names) wraps its keys in LocKey, as in LocKey("levelDescWelcome"), so that the key check of the
// test suite finds them and fails when a language table lacks one. It changes nothing at run time.
#include <string_view>

namespace Localization {

constexpr std::string_view LocKey(std::string_view key) {
    return key;
}

}  // namespace Localization
