/*
 * Turns a damage value into text and hands it to the popup reached through the traffic controller,
 * checking each link on the way before using it.
 */
#include "game/Game/Population/DamageText.h"

#include <charconv>
#include <set>

#include "game/Game/Population/TrafficController.h"

namespace Quorvale::Game {
namespace {
constexpr float kShowSeconds = 2.0f;
constexpr float kFreezeSeconds = 0.0f;

void WarnOnce(const char* who, const char* what) {
    static std::set<std::string> warned;
    const std::string key = std::string(who) + what;
    if (warned.insert(key).second)
        Engine::Log::Warning(std::string(who) + ": " + what + "; damage numbers are not shown");
}
}  // namespace

void DamageText::Show(const TrafficController* controller, const Engine::Vector3& position,
                      const std::string& text, const char* who) {
    if (!controller) {
        WarnOnce(who, "no traffic controller");
        return;
    }
    PopupController* popup = controller->popup.get();
    if (!popup) {
        WarnOnce(who, "the traffic controller has no popup controller");
        return;
    }
    popup->Show(position, text, Engine::Color(1, 0, 0, 1), kShowSeconds, kFreezeSeconds);
}

std::string DamageText::Format(float damage) {
    char buf[32];
    // Gives the shortest text that reads back as the same float, whatever the locale: 3 becomes
    // "3" and 2.5 becomes "2.5". No terminator is written, so the string is built up to the
    // returned end pointer.
    const auto res = std::to_chars(buf, buf + sizeof buf, damage);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
}

}  // namespace Quorvale::Game
