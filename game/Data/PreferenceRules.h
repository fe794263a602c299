#pragma once
// The rules of the game's preference keys, checked whenever the preferences file is read: a
// value of the wrong kind or outside its range is logged once and rewritten with the key's
// default (or removed where the default is "absent").
//   "indQual"       integer, an index of the quality levels    → the current level
//   "sndState"      "On" or "Off"                              → "On"
//   "localization"  a language name (letters only, at most 64) → removed: the system language
//   "freePrize"     a date and time as kFreePrizeFormat writes it → removed: claimable at once
#include <string>

namespace Quorvale::Data {

class PreferenceRules {
public:
    static constexpr const char* kFreePrizeKey = "freePrize";
    // The invariant culture's general date and time, "MM/dd/yyyy HH:mm:ss".
    static constexpr const char* kFreePrizeFormat = "MM/dd/yyyy HH:mm:ss";

    // Installs the rules of the four keys (again: replaces them).
    static void Install();
    // Whether the text is a valid date and time in kFreePrizeFormat.
    static bool IsStoredDateTime(const std::string& text);
};

}  // namespace Quorvale::Data
