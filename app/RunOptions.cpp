/*
 * Turns the command line into RunOptions. ParseArgs walks the arguments once from left to right; a
 * flag with a value takes the next argument, and the small parsers check numbers and event lists.
 * The first problem ends the walk with a message in error and no options, so a caller does not see
 * a half-filled set. The rule that ties several flags together waits until the walk is over,
 * because flags may come in any order.
 */
#include "app/RunOptions.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "content/Common/PlayableScene.h"

namespace App {
namespace {
// Takes s only when strtol read all of it: "12x" stops at the x and is refused. A number too large
// for long comes back as the largest long, which the range check refuses whenever hi is smaller.
// On failure out keeps its old value.
bool ParseInt(const std::string& s, long lo, long hi, long& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // Written as !(v >= 0) so that nan, which strtof accepts, fails as well; v < 0 would let it
    // through. The upper limit also turns inf away.
    if (*end != '\0' || !(v >= 0) || v > 1e7f)
        return false;
    out = v;
    return true;
}
bool ParsePortalEvents(const std::string& s, std::vector<RunOptions::PortalEvent>& out) {
    size_t start = 0;
    // The <= lets an empty last item be seen: "pause@1," leaves start equal to the length, and the
    // empty item fails for want of an @.
    while (start <= s.size()) {
        const size_t end = std::min(s.find(',', start), s.size());
        const std::string item = s.substr(start, end - start);
        const size_t at = item.find('@');
        if (at == std::string::npos)
            return false;
        const std::string name = item.substr(0, at);
        RunOptions::PortalEvent e{RunOptions::PortalEvent::Kind::Pause, 0};
        if (name == "pause")
            e.kind = RunOptions::PortalEvent::Kind::Pause;
        else if (name == "resume")
            e.kind = RunOptions::PortalEvent::Kind::Resume;
        else if (name == "error")
            e.kind = RunOptions::PortalEvent::Kind::Error;
        else
            return false;
        if (!ParseFloat(item.substr(at + 1), e.seconds))
            return false;
        out.push_back(e);
        start = end + 1;
    }
    // The game loop raises events from the front and stops at the first that is not due, so the
    // list must be in time order. The stable sort keeps events with the same second in the order
    // they were typed.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
    return !out.empty();
}
}  // namespace

std::string Usage() {
    return "usage: snoutbreaker [--headless] [--scene NAME] [--level N] [--frames N] [--seconds "
           "S]\n"
           "                    [--autoplay] [--seed N] [--screenshot FILE] [--input-script "
           "FILE]\n"
           "                    [--camera follow|overview]\n"
           "                    [--audio-out FILE.wav] [--ads watch|skip|fail]\n"
           "                    [--campaign] [--record FILE] [--replay FILE]\n"
           "                    [--portal pause@S,resume@S,error@S] [--save-every SECONDS]\n"
           "In a window: F11 or Alt+Enter toggles fullscreen, Escape quits.\n";
}

std::optional<RunOptions> ParseArgs(int argc, char** argv, std::string& error) {
    RunOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i past the value, so the loop does not read it as a flag. The value is taken as it
        // stands: "--scene --level" makes "--level" the scene name.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "missing value after " + a;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--scene") {
            if (!value(o.scene))
                return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v))
                return std::nullopt;
            // The runners read a negative count as no --frames given, so the range starts at 0.
            if (!ParseInt(v, 0, 100000000, n)) {
                error = "--frames needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--level") {
            if (!value(v))
                return std::nullopt;
            if (!ParseInt(v, 0, 100000, n)) {
                error = "--level needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
            o.level = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            if (!ParseInt(v, 0, 4294967295L, n)) {
                error = "--seed needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--seconds") {
            if (!value(v))
                return std::nullopt;
            if (!ParseFloat(v, o.seconds)) {
                error = "--seconds needs a non-negative number, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--frame-ms") {
            if (!value(v))
                return std::nullopt;
            // The number is already stored when its range is checked, which does not matter,
            // because a failure throws all of o away.
            if (!ParseFloat(v, o.frameMs) || o.frameMs < 1 || o.frameMs > 100) {
                error = "--frame-ms needs milliseconds from 1 to 100, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return std::nullopt;
        } else if (a == "--camera") {
            if (!value(o.camera))
                return std::nullopt;
            // Only checks the name here; the run keeps the text and looks the mode up again when
            // it sets the camera.
            if (!Content::CameraModeFromName(o.camera)) {
                error = "--camera needs follow or overview, got '" + o.camera + "'";
                return std::nullopt;
            }
        } else if (a == "--input-script" || a == "--replay") {
            // Both flags fill the same field, so a recording is played back as an input script and
            // the later flag wins.
            if (!value(o.inputScript))
                return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record))
                return std::nullopt;
        } else if (a == "--campaign") {
            o.campaign = true;
        } else if (a == "--ads") {
            if (!value(o.ads))
                return std::nullopt;
            if (o.ads != "watch" && o.ads != "skip" && o.ads != "fail") {
                error = "--ads needs watch, skip or fail, got '" + o.ads + "'";
                return std::nullopt;
            }
        } else if (a == "--portal") {
            if (!value(v))
                return std::nullopt;
            if (!ParsePortalEvents(v, o.portal)) {
                error = "--portal needs events like pause@1,resume@2.5, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--save-every") {
            if (!value(v))
                return std::nullopt;
            // ParseFloat lets 0 through, but the run treats 0 as no periodic saves, so it is
            // refused here.
            if (!ParseFloat(v, o.saveEvery) || o.saveEvery <= 0.0f) {
                error = "--save-every needs a positive number of seconds, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--audio-out") {
            if (!value(o.audioOut))
                return std::nullopt;
        } else {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    // Compares values rather than flags seen, so --scene menu is accepted beside --campaign.
    if (o.campaign && (o.level >= 0 || o.scene != "menu")) {
        error = "--campaign starts at the menu; it takes no --scene or --level";
        return std::nullopt;
    }
    return o;
}

}  // namespace App
