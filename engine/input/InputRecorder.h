#pragma once
// Writes what the game read from its input as an input script (see InputScript.h), so that
// playing the file back makes every frame see the same buttons, axes and pointer taps.
//
// At the end of each frame it compares the bound buttons and axes with the last frame and
// writes the changes, and it writes the frame's pointer presses, releases and the moves of
// pressed pointers. Times count like the script player's: the first frame recorded is 0,
// then the real frame times are added up, so a run at a fixed frame time replays frame for
// frame (pointers keep their screen pixels: play back at the recorded size). Add it before the
// first frame, next to the input system, so both start counting on the same frame.
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/SceneSystem.h"

namespace Engine {

class InputRecorder final : public SceneSystem {
public:
    static constexpr int kOrder = 1000;  // after everything that reads or writes input
    int Order() const override { return kOrder; }
    void EndFrame() override;

    // Starts writing to `path` (replacing it); false (logged) when it cannot be opened.
    bool Open(const std::string& path);
    int lines() const { return lines_; }
    ~InputRecorder() override;

private:
    void Line(const std::string& text);

    std::FILE* file_ = nullptr;
    double elapsed_ = 0;
    bool first_ = true;
    int lines_ = 0;
    std::map<std::string, bool, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<int, bool> pressed_;  // script finger -> down
};

}  // namespace Engine
