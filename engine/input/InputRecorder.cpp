/*
 * Turns a frame's input into script lines by comparing button and axis values with those
 * remembered from the frame before, then translating the pointer events. EndFrame drives it: it
 * advances the clock, calls Line for each difference and flushes if something was written. Without
 * an open file or an input system it returns before touching the clock, so such frames take up no
 * recorded time.
 */
#include "engine/input/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace Engine {
namespace {

constexpr int kLastFinger = 99;  // the highest finger a script can name

// The script's finger for a pointer: the mouse is 0, touches follow it, injected pointers
// keep their own number.
int Finger(int id) {
    if (id >= kInjectedPointerBase)
        return std::min(id - kInjectedPointerBase, kLastFinger);
    if (id == kMousePointerId)
        return 0;
    // Touch 0 becomes finger 1 and touch 4 finger 5; touches from 98 up share finger 99.
    return std::clamp(id + 1, 0, kLastFinger);
}

// 17 significant digits bring a double back unchanged when the text is parsed, so times and axis
// values lose nothing to rounding.
std::string Number(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

}  // namespace

bool InputRecorder::Open(const std::string& path) {
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        Log::Error("Input recording: cannot write '" + path + "': " + std::strerror(errno));
        return false;
    }
    std::fputs("# Recorded input: replay with --input-script (or --replay) at the same size\n",
               file_);
    Log::Info("Input recording to '" + path + "'");
    return true;
}

InputRecorder::~InputRecorder() {
    if (file_)
        std::fclose(file_);
}

void InputRecorder::Line(const std::string& text) {
    std::fputs((Number(elapsed_) + " " + text + "\n").c_str(), file_);
    ++lines_;
}

void InputRecorder::EndFrame() {
    InputSystem* system = InputSystem::Get();
    if (!file_ || !system)
        return;
    const float dt = Time::unscaledDeltaTime();
    // The first frame's duration is left out, so its lines carry time 0, which matches how
    // InputScriptPlayer::Advance counts.
    if (!first_ && std::isfinite(dt) && dt > 0)
        elapsed_ += dt;
    first_ = false;
    const InputState& input = system->State();
    const std::size_t before = static_cast<std::size_t>(lines_);

    for (const ButtonBinding& b : input.Map().buttons) {
        const bool held = input.GetButton(b.name);
        // A name met for the first time starts as not held, so a button already down in the first
        // frame yields a press line.
        bool& was = buttons_[b.name];
        if (held != was) {
            Line((held ? "press " : "release ") + b.name);
        } else if (!held && input.GetButtonDown(b.name)) {
            // Pressed and let go inside the frame.
            Line("press " + b.name);
            Line("release " + b.name);
        } else if (held && (input.GetButtonDown(b.name) || input.GetButtonUp(b.name))) {
            // Let go and pressed again inside the frame: a new press.
            Line("release " + b.name);
            Line("press " + b.name);
        }
        was = held;
    }
    for (const AxisBinding& a : input.Map().axes) {
        const float value = input.GetAxis(a.name);
        auto [it, added] = axes_.try_emplace(a.name, 0.0f);
        if (value != it->second)
            Line("axis " + a.name + " " + Number(value));
        it->second = value;
    }
    for (const PointerEvent& e : input.PointerEvents()) {
        const int finger = Finger(e.id);
        bool& down = pressed_[finger];
        if (e.phase == PointerPhase::Move && !down)
            continue;  // hovering changes nothing a replay needs
        down = e.phase == PointerPhase::Down || (down && e.phase == PointerPhase::Move);
        const char* phase = e.phase == PointerPhase::Down   ? "down"
                            : e.phase == PointerPhase::Move ? "move"
                                                            : "up";
        Line(std::string("pointer ") + phase + " " + Number(e.position.x) + " " +
             Number(e.position.y) + " " + std::to_string(finger));
    }
    // Flushing only after new lines spares quiet frames the disk work, and a run that ends
    // abruptly still keeps the lines of earlier frames.
    if (static_cast<std::size_t>(lines_) != before)
        std::fflush(file_);
}

}  // namespace Engine
