#include "engine/core/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {
std::string g_override;

std::string ExecutableDir() {
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.parent_path().string();
}
}  // namespace

std::string Resources::Root() {
    if (!g_override.empty())
        return g_override;
    if (const char* env = std::getenv("SNOUT_CONTENT_DIR"); env && *env)
        return env;
    static const std::string root = [] {
        const std::string exe = ExecutableDir();
        std::error_code ec;
        for (const std::string& c :
             {exe + "/content", exe + "/../share/" + Paths::ApplicationName() + "/content"})
            if (!exe.empty() && fs::is_directory(c, ec))
                return fs::weakly_canonical(c, ec).string();
#ifdef SNOUT_SOURCE_DIR
        return std::string(SNOUT_SOURCE_DIR) + "/content";
#else
        return std::string("content");
#endif
    }();
    return root;
}

void Resources::SetRootOverride(const std::string& dir) {
    g_override = dir;
}

bool Resources::IsSafePath(const std::string& relative) {
    if (relative.empty() || relative[0] == '/' || relative.find('\0') != std::string::npos)
        return false;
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
