#pragma once
// Leveled log to stderr, an optional log file and any number of sinks (tests capture lines).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
    static void Write(LogLevel level, std::string_view msg);

    // Appends every line to the file at path (created with its folder); empty closes it.
    static bool OpenFile(const std::string& path);
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderrLevel(LogLevel minimum);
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
