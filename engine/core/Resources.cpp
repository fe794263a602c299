/*
 * Finds the content folder and reads files below it. Root takes an override first, then the
 * environment, then a search near the executable whose result is kept for the life of the process.
 * LoadText and Exists test the relative path with IsSafePath before joining it to that root and
 * touching the disk.
 */
#include "engine/core/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {
std::string g_override;

std::string ExecutableDir() {
    std::error_code ec;
    // Linux keeps a link to the running binary here. If it cannot be read, the empty result makes
    // FindContent skip the places that depend on it.
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.parent_path().string();
}

bool IsInside(const fs::path& path, const fs::path& dir) {
    // Compares the text of the paths only: /a/build/bin against /a/build gives bin, while /a/other
    // gives ../other and is outside.
    const fs::path rel = path.lexically_normal().lexically_relative(dir.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

// Beside the executable (a bundle, or the installed layout relative to it), then the install
// prefix the build was configured for. A binary inside the build tree uses the source tree's
// content, even when an older copy of the game is installed.
std::string FindContent() {
    const std::string exe = ExecutableDir();
    std::error_code ec;
    std::vector<std::string> candidates;
    if (!exe.empty()) {
        candidates.push_back(exe + "/content");
#ifdef SNOUT_CONTENT_FROM_BINARY
        candidates.push_back(exe + "/" SNOUT_CONTENT_FROM_BINARY);
#endif
    }
#if defined(SNOUT_BINARY_DIR) && defined(SNOUT_SOURCE_DIR)
    if (!exe.empty() && IsInside(exe, SNOUT_BINARY_DIR))
        candidates.push_back(SNOUT_SOURCE_DIR "/content");
#endif
#ifdef SNOUT_CONTENT_INSTALL_DIR
    candidates.push_back(SNOUT_CONTENT_INSTALL_DIR);
#endif
    // The first candidate that is a directory wins, so the order of the pushes above is the
    // priority.
    for (const std::string& c : candidates)
        if (fs::is_directory(c, ec))
            return fs::weakly_canonical(c, ec).string();
#ifdef SNOUT_SOURCE_DIR
    return SNOUT_SOURCE_DIR "/content";
#else
    return "content";
#endif
}
}  // namespace

std::string Resources::Root() {
    if (!g_override.empty())
        return g_override;
    if (const char* env = std::getenv("SNOUT_CONTENT_DIR"); env && *env)
        return env;
    // Runs the search and its log line once; the override and the environment still come before it
    // on later calls.
    static const std::string root = [] {
        std::string found = FindContent();
        Log::Info("Content from " + found);
        return found;
    }();
    return root;
}

void Resources::SetRootOverride(const std::string& dir) {
    g_override = dir;
}

bool Resources::IsSafePath(const std::string& relative) {
    // An embedded zero byte would end the path early in system calls that take C strings.
    if (relative.empty() || relative[0] == '/' || relative.find('\0') != std::string::npos)
        return false;
    // Whole parts are compared, so a..b passes and a/../b is refused although it would stay
    // inside.
    for (const auto& part : fs::path(relative))
        if (part == "..")
            return false;
    return true;
}

std::string Resources::FullPath(const std::string& relative) {
    return Root() + "/" + relative;
}

std::optional<std::string> Resources::LoadText(const std::string& relative, std::size_t maxBytes) {
    if (!IsSafePath(relative)) {
        Log::Error("Refused resource path '" + relative + "'");
        return std::nullopt;
    }
    ReadFileOptions options;
    options.maxBytes = maxBytes;
    FileReadResult read = ReadFile(FullPath(relative), options);
    if (!read.ok()) {
        // A missing resource is the caller's to report; anything else is reported here.
        if (read.status != ReadStatus::Missing)
            Log::Error("Resource '" + relative + "': " + read.error);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

bool Resources::Exists(const std::string& relative) {
    std::error_code ec;
    return IsSafePath(relative) && fs::is_regular_file(FullPath(relative), ec);
}

}  // namespace Engine
