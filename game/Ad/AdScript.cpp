/*
 * Parses ad script names and keeps the script in force in one process-wide value.
 */
#include "game/Ad/AdScript.h"

namespace Quorvale::Ad {

namespace {
// A function-local static is initialised on first use, so callers need not depend on
// initialisation order between source files.
AdScript& Current() {
    static AdScript script = AdScript::Player;
    return script;
}
}  // namespace

std::optional<AdScript> ParseAdScript(std::string_view name) {
    if (name == "watch")
        return AdScript::Watch;
    if (name == "skip")
        return AdScript::Skip;
    if (name == "fail")
        return AdScript::Fail;
    if (name == "player")
        return AdScript::Player;
    // Matching is exact and case-sensitive: "Watch" ends up here, leaving the caller to handle an
    // unknown name.
    return std::nullopt;
}

AdScript CurrentAdScript() {
    return Current();
}

void SetAdScript(AdScript script) {
    Current() = script;
}

}  // namespace Quorvale::Ad
