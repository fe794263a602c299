#pragma once
// Command line of the snoutbreaker executable.
#include <optional>
#include <string>
#include <vector>

namespace App {

struct RunOptions {
    bool headless = false;
    std::string scene = "menu";
    int frames = -1;        // -1: until --seconds or the window closes
    float seconds = -1.0f;  // game seconds to run
    // Milliseconds of every frame on a fixed clock (a slow machine played back exactly);
    // 0: 60 frames a second headless, the wall clock in a window.
    float frameMs = 0;
    bool autoplay = false;
    int level = -1;
    unsigned seed = 12345;
    std::string screenshot;
    std::string inputScript;        // --input-script or --replay
    std::string record;             // write the input of this run as an input script
    bool campaign = false;          // play (with --autoplay) or follow the levels from the menu on
    std::string camera = "follow";  // "follow" or "overview"
    std::string audioOut;           // record the game's sound to this WAV instead of playing it
    std::string ads;                // how ads are answered: watch, skip, fail (default: taps)
    // Web-portal events at real times, e.g. "pause@1,resume@2.5,error@4".
    struct PortalEvent {
        enum class Kind { Pause, Resume, Error } kind;
        float seconds;
    };
    std::vector<PortalEvent> portal;
    float saveEvery = -1.0f;  // save the progress every this many seconds (a frame-cost probe)
    std::vector<std::string> extra;  // flags handled by other tools (save export, ...)
};

// Parses argv; on error sets `error` and returns nullopt.
std::optional<RunOptions> ParseArgs(int argc, char** argv, std::string& error);
std::string Usage();

}  // namespace App
