/*
 * Turns each message into one escaped line and hands it to stderr, the optional log file and the
 * registered sinks. Write escapes first, then holds the single mutex while it prints, writes the
 * file and copies the sink list, and runs the sinks after unlocking. The helpers ending in Locked
 * touch the shared state or the files on disk without locking, so their caller must already hold
 * that mutex. The file is replaced in a fixed sequence: close, rename the old files, open anew.
 * LogCapture is an ordinary sink that registers itself for its own lifetime.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Engine {
namespace {
struct LogState {
    std::mutex mutex;
    int fd = -1;
    std::string path;
    // Size of the open file, taken from fstat at opening and advanced after each line, so the
    // rotation check needs no system call.
    std::size_t fileBytes = 0;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
};
// A function-local static is built on first use, so other static constructors can already log.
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

// Splits the byte into two hex digits: 0x1b gives 1 and b, written as \x1b.
void AppendHex(std::string& out, unsigned char byte) {
    static const char* kDigits = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

// Length of the well-formed UTF-8 sequence at text[i] and its code point, or 0.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    // Lead bytes 0xc0 and 0xc1 are left out because they could only start overlong two-byte forms.
    // For e2 82 ac the lead leaves 0x2, and each following byte shifts in six bits: 0x82, then
    // 0x20ac.
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        len = 2;
        cp = b0 & 0x1f;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        len = 3;
        cp = b0 & 0x0f;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > text.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xc0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3f);
    }
    // Overlong forms hide a character behind a longer encoding: e0 80 af decodes to 0x2f, below
    // 0x800, and is refused. Surrogates and values above 0x10ffff are not valid UTF-8 either.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return len;
}

void CloseFileLocked(LogState& s) {
    if (s.fd >= 0)
        ::close(s.fd);
    s.fd = -1;
    s.fileBytes = 0;
}

// "<path>" becomes "<path>.1", and so on up to the kept count; the oldest is dropped.
void RotateLocked(const std::string& path) {
    const auto numbered = [&](int n) { return path + "." + std::to_string(n); };
    ::unlink(numbered(Log::kKeptFiles).c_str());
    // Runs from the highest number down so that no rename overwrites a file still waiting to move:
    // .3 to .4, .2 to .3, .1 to .2. A rename of a file that does not exist fails and is ignored.
    for (int n = Log::kKeptFiles - 1; n >= 1; --n)
        ::rename(numbered(n).c_str(), numbered(n + 1).c_str());
    ::rename(path.c_str(), numbered(1).c_str());
}

bool OpenFileLocked(LogState& s) {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a reader, and O_NOFOLLOW makes it
    // fail on a link. The type is then checked on the descriptor itself, so the file checked is
    // the file written.
    const int fd = ::open(
        s.path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    s.fd = fd;
    s.fileBytes = static_cast<std::size_t>(st.st_size);
    return true;
}

void WriteFileLocked(LogState& s, const std::string& line) {
    if (s.fd < 0)
        return;
    // The second condition lets a line larger than the limit go into an empty file instead of
    // rotating for nothing. If reopening fails, fd stays -1 and file output stops until the next
    // OpenFile; stderr and the sinks carry on.
    if (s.fileBytes + line.size() > Log::kMaxFileBytes && s.fileBytes > 0) {
        CloseFileLocked(s);
        RotateLocked(s.path);
        if (!OpenFileLocked(s))
            return;
    }
    std::size_t off = 0;
    // A write may take only part of the line, so the loop goes on from off. An interrupted call is
    // retried; another error gives up on the rest of the line.
    while (off < line.size()) {
        const ssize_t n = ::write(s.fd, line.data() + off, line.size() - off);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        off += static_cast<std::size_t>(n);
    }
    s.fileBytes += line.size();
}
}  // namespace

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7f) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (b == '\n' || b == '\r' || b == '\t') {
            out += b == '\n' ? "\\n" : b == '\r' ? "\\r" : "\\t";
            ++i;
            continue;
        }
        char32_t cp = 0;
        // cp stays 0 for ASCII control bytes, so they fall into the len == 0 branch below.
        const std::size_t len = b >= 0x80 ? Utf8Sequence(text, i, cp) : 0;
        // C1 controls and the Unicode line and paragraph separators break lines or drive
        // terminals as surely as their ASCII cousins.
        const bool harmful = (cp >= 0x80 && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029;
        if (len == 0 || harmful) {
            // A malformed byte is escaped alone and decoding resumes at the next one. A harmful
            // but valid sequence is escaped whole: U+2028 becomes \xe2\x80\xa8.
            const std::size_t n = len == 0 ? 1 : len;
            for (std::size_t k = 0; k < n; ++k)
                AppendHex(out, static_cast<unsigned char>(text[i + k]));
            i += n;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view msg) {
    auto& s = State();
    const std::string text = Escape(msg);
    // Sinks are copied here and called without the lock, so a sink may itself log or add and
    // remove sinks; the mutex is not recursive and would deadlock otherwise. They receive the
    // escaped text without the level prefix and newline.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        const std::string line = std::string("[") + LevelName(level) + "] " + text + "\n";
        if (level >= s.stderrLevel)
            std::fputs(line.c_str(), stderr);
        WriteFileLocked(s, line);
        for (auto& [id, sink] : s.sinks)
            sinks.push_back(sink);
    }
    for (auto& sink : sinks)
        sink(level, text);
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    CloseFileLocked(s);
    // Stored before opening because OpenFileLocked and later rotations read the path from the
    // state.
    s.path = path;
    if (path.empty())
        return true;
    // Each run starts a file of its own; the last few runs stay beside it.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        RotateLocked(path);
    return OpenFileLocked(s);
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

// Affects stderr alone; messages below the minimum still reach the file and the sinks.
void Log::SetStderrLevel(LogLevel minimum) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = minimum;
}

// The sink holds this, so the object must not move, and the destructor has to remove the sink
// before lines_ goes away.
LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel l, const std::string& m) { lines_.emplace_back(l, m); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts matching lines, not occurrences. The search runs on escaped text, so a newline in a
// message is found as \n spelled out.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& [l, m] : lines_)
        if (m.find(text) != std::string::npos)
            ++n;
    return n;
}

}  // namespace Engine
