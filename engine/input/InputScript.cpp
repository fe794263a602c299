/*
 * Parses timed text commands and feeds them into an InputState as time passes. Parse splits the
 * text into lines, checks each in full before adding its command, and sorts the result by time.
 * The player takes over a script in Start; Advance then walks it with one index that moves only
 * forward, which relies on that sorting. Presses and axis values are made with the player's own
 * address as their source, which is how Stop can let go of them.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr double kMaxTime = 1e7;        // seconds; beyond this a time is a typo
constexpr float kMaxCoordinate = 1e6f;  // screen pixels
constexpr int kMaxPointerId = 99;

// The returned views point into the text behind `line` and last only as long as it does. '\r'
// counts as a gap, so files with CRLF line ends parse the same.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// from_chars takes no leading '+', so it is removed first. The whole token must be used up, which
// refuses "1.5s", and isfinite refuses "inf" and "nan", which from_chars accepts.
bool ToDouble(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ToInt(std::string_view s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

void Skip(int line, const std::string& why, std::string_view text, int& skipped) {
    // Only printable ASCII goes into the log; anything else shows as '?'.
    std::string shown(text.substr(0, 80));
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7e)
            ch = '?';
    Log::Warning("Input script line " + std::to_string(line) + ": " + why + " in '" + shown +
                 "'; skipped");
    ++skipped;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text) {
    InputScript script;
    int lineNo = 0;
    std::size_t pos = 0;
    // With `<=`, the text after a final newline still gets its turn as an empty line; the two
    // breaks on `end == text.size()` then finish the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        const auto tok = Tokens(line);
        // Tokens are never empty, so front() is valid here. '#' counts only at the start of a
        // line: "0.5 press Jump # hop" has five tokens and is refused below.
        if (tok.empty() || tok[0].front() == '#') {
            if (end == text.size())
                break;
            continue;
        }
        InputScriptCommand c;
        c.line = lineNo;
        // The order of these tests matters: the token count is checked before tok[1] is read.
        if (!ToDouble(tok[0], c.time) || c.time < 0 || c.time > kMaxTime) {
            Skip(lineNo, "time must be a number of seconds from 0", line, script.skippedLines);
        } else if (tok.size() < 2) {
            Skip(lineNo, "missing command", line, script.skippedLines);
        } else if (tok[1] == "press" || tok[1] == "release") {
            if (tok.size() != 3) {
                Skip(lineNo, "expected '<time> " + std::string(tok[1]) + " <button>'", line,
                     script.skippedLines);
            } else {
                c.kind = tok[1] == "press" ? InputScriptCommand::Kind::Press
                                           : InputScriptCommand::Kind::Release;
                c.name = std::string(tok[2]);
                script.commands.push_back(std::move(c));
            }
        } else if (tok[1] == "axis") {
            double v = 0;
            if (tok.size() != 4 || !ToDouble(tok[3], v)) {
                Skip(lineNo, "expected '<time> axis <name> <value>'", line, script.skippedLines);
            } else if (v < -1.0 || v > 1.0) {
                Skip(lineNo, "axis value must lie in -1..1", line, script.skippedLines);
            } else {
                c.kind = InputScriptCommand::Kind::Axis;
                c.name = std::string(tok[2]);
                c.value = static_cast<float>(v);
                script.commands.push_back(std::move(c));
            }
        } else if (tok[1] == "pointer") {
            double x = 0, y = 0;
            int id = 0;
            const bool phaseOk =
                tok.size() >= 3 && (tok[2] == "down" || tok[2] == "move" || tok[2] == "up");
            // phaseOk and the token count come before tok[3] and tok[4] in the chain, so a short
            // line is refused without reading past its tokens.
            if (!phaseOk || (tok.size() != 5 && tok.size() != 6) || !ToDouble(tok[3], x) ||
                !ToDouble(tok[4], y)) {
                Skip(lineNo, "expected '<time> pointer down|move|up <x> <y> [finger]'", line,
                     script.skippedLines);
            } else if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) {
                Skip(lineNo, "pointer position out of range", line, script.skippedLines);
            } else if (tok.size() == 6 && (!ToInt(tok[5], id) || id < 0 || id > kMaxPointerId)) {
                // With five tokens the id keeps its default, finger 0.
                Skip(lineNo, "finger must be a whole number 0..99", line, script.skippedLines);
            } else {
                c.kind = InputScriptCommand::Kind::Pointer;
                c.phase = tok[2] == "down"   ? PointerPhase::Down
                          : tok[2] == "move" ? PointerPhase::Move
                                             : PointerPhase::Up;
                c.position = Vector2(static_cast<float>(x), static_cast<float>(y));
                c.pointer = id;
                script.commands.push_back(std::move(c));
            }
        } else {
            Skip(lineNo, "unknown command '" + std::string(tok[1]) + "'", line,
                 script.skippedLines);
        }
        if (end == text.size())
            break;
    }
    // The sort is stable so that a press and a release with the same time keep their file order;
    // swapped, the button would stay held.
    std::stable_sort(
        script.commands.begin(), script.commands.end(),
        [](const InputScriptCommand& a, const InputScriptCommand& b) { return a.time < b.time; });
    return script;
}

bool InputScript::LoadFile(const std::string& path, InputScript& out) {
    // Cleared first, so that a failed read leaves an empty script and not the caller's old one.
    out = InputScript{};
    ReadFileOptions options;
    options.maxBytes = FileLimits::kInputScript;
    FileReadResult read = ReadFile(path, options);
    if (!read.ok()) {
        Log::Error("Input script: " + read.error + "; no scripted input");
        return false;
    }
    out = Parse(read.bytes);
    Log::Info("Input script '" + path + "': " + std::to_string(out.commands.size()) +
              " commands, " + std::to_string(out.skippedLines) + " lines skipped");
    return true;
}

// Rewinds the clock and the index. There is no InputState to work on here, so buttons an earlier
// script left pressed have to be released through Stop.
void InputScriptPlayer::Start(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    elapsed_ = 0;
    active_ = true;
    first_ = true;
}

// Applies everything due, so one long frame can run several commands at once. Reaching the end
// does not deactivate the player: buttons the script left pressed stay held until Stop.
void InputScriptPlayer::Advance(float dt, InputState& input) {
    if (!active_)
        return;
    // The frame the script starts in is its time 0.
    if (!first_ && std::isfinite(dt) && dt > 0)
        elapsed_ += dt;
    first_ = false;
    // The small margin absorbs rounding in the summed frame times: a command at 1 runs when the
    // clock stands at 0.9999999999, not one frame later.
    while (next_ < script_.commands.size() && script_.commands[next_].time <= elapsed_ + 1e-9) {
        const InputScriptCommand& c = script_.commands[next_++];
        switch (c.kind) {
            case InputScriptCommand::Kind::Press:
                input.PressVirtualButton(c.name, this);
                break;
            case InputScriptCommand::Kind::Release:
                input.ReleaseVirtualButton(c.name, this);
                break;
            case InputScriptCommand::Kind::Axis:
                input.SetVirtualAxis(c.name, c.value, this);
                break;
            case InputScriptCommand::Kind::Pointer:
                input.InjectPointer(c.pointer, c.phase, c.position);
                break;
        }
    }
}

void InputScriptPlayer::Stop(InputState& input) {
    input.ReleaseSource(this);
    active_ = false;
}

}  // namespace Engine
