#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace Engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view msg) {
    auto& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        const std::string line = std::string("[") + LevelName(level) + "] " + std::string(msg);
        if (level >= s.stderrLevel)
            std::fprintf(stderr, "%s\n", line.c_str());
        if (s.file.is_open()) {
            s.file << line << '\n';
            s.file.flush();
        }
        for (auto& [id, sink] : s.sinks)
            sinks.push_back(sink);
    }
    const std::string text(msg);
    for (auto& sink : sinks)
        sink(level, text);
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open())
        s.file.close();
    if (path.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& e) { return e.first == id; });
}

void Log::SetStderrLevel(LogLevel minimum) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = minimum;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel l, const std::string& m) { lines_.emplace_back(l, m); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& [l, m] : lines_)
        if (m.find(text) != std::string::npos)
            ++n;
    return n;
}

}  // namespace Engine
