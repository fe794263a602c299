#pragma once
// Timed input scripts: replay presses, axis values and pointer touches without a device.
//
// One command per line, times in seconds since the script started (real time):
//   0.5 press Jump            hold a button
//   2.0 release Jump          let it go
//   1.0 axis Vertical 1       set an axis (-1..1) until set again ("axis Vertical 0")
//   3.0 pointer down 100 200  touch at screen pixel (100, 200); "move" and "up" follow it;
//                             an optional last number picks the finger (default 0)
// Blank lines and lines starting with '#' are ignored. A bad line is logged with its number
// and skipped; the rest of the script still plays. Commands run in time order (lines with
// equal times in file order).
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputState.h"

namespace Engine {

struct InputScriptCommand {
    enum class Kind { Press, Release, Axis, Pointer };
    double time = 0;
    Kind kind = Kind::Press;
    std::string name;  // button or axis
    float value = 0;   // axis value
    PointerPhase phase = PointerPhase::Down;
    Vector2 position{0};
    int pointer = 0;
    int line = 0;
};

struct InputScript {
    std::vector<InputScriptCommand> commands;
    int skippedLines = 0;

    static InputScript Parse(std::string_view text);
    // False (and a log line) when the file cannot be read; the script is then empty.
    static bool LoadFile(const std::string& path, InputScript& out);
};

// Plays a script into an input state as time passes.
class InputScriptPlayer {
public:
    void Start(InputScript script);
    bool Active() const { return active_; }
    bool Finished() const { return next_ >= script_.commands.size(); }
    double Elapsed() const { return elapsed_; }
    // Advances by dt real seconds and applies every command that is due. Call before the
    // state's Poll, so that the commands count for the frame being polled.
    void Advance(float dt, InputState& input);
    void Stop(InputState& input);

private:
    InputScript script_;
    std::size_t next_ = 0;
    double elapsed_ = 0;
    bool active_ = false;
    bool first_ = true;
};

}  // namespace Engine
