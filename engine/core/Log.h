#pragma once
// Leveled log to stderr, an optional log file and any number of sinks (tests capture lines).
//
// Every message is escaped before it goes anywhere: control characters, C1 controls, line
// separators and bytes that are not UTF-8 show as \n, \x1b, ... so text taken from a file
// cannot start a forged log line or drive the terminal.
// The log file is opened without following a link, private to the user, and rotated: at each
// open and whenever it grows past kMaxFileBytes it becomes "<file>.1" (the older ones move up
// to "<file>.<kKeptFiles>", the oldest is dropped).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr int kKeptFiles = 4;

    static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
    static void Write(LogLevel level, std::string_view msg);

    // Appends every line to the file at path (its folder must exist); empty closes it.
    static bool OpenFile(const std::string& path);
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderrLevel(LogLevel minimum);

    // The text as it is logged: printable, one line.
    static std::string Escape(std::string_view text);
};

// Collects log lines while alive; for tests that check a message was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace Engine
