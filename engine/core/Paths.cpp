#include "engine/core/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace Engine {
namespace {
std::string g_dataOverride, g_configOverride, g_appName;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string Resolve(const std::string& override_, const char* ownVar, const char* xdgVar,
                    const std::string& homeSuffix) {
    std::string dir = override_;
    if (dir.empty())
        dir = Env(ownVar);
    if (dir.empty()) {
        const std::string xdg = Env(xdgVar);
        if (!xdg.empty() && xdg[0] == '/')
            dir = xdg + "/" + Paths::ApplicationName();
    }
    if (dir.empty()) {
        std::string home = Env("HOME");
        if (home.empty())
            home = "/tmp";
        dir = home + homeSuffix;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        Log::Error("Cannot create folder " + dir + ": " + ec.message());
    return dir;
}
}  // namespace

std::string Paths::DataDir() {
    return Resolve(g_dataOverride, "SNOUT_DATA_DIR", "XDG_DATA_HOME",
                   "/.local/share/" + ApplicationName());
}
std::string Paths::ConfigDir() {
    return Resolve(g_configOverride, "SNOUT_CONFIG_DIR", "XDG_CONFIG_HOME",
                   "/.config/" + ApplicationName());
}
bool Paths::SetApplicationName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        Log::Error("Refused application name '" + name + "'");
        return false;
    }
    g_appName = name;
    return true;
}
std::string Paths::ApplicationName() {
    if (!g_appName.empty())
        return g_appName;
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
    return ec || exe.empty() ? std::string("app") : exe;
}
void Paths::SetDataDirOverride(const std::string& dir) {
    g_dataOverride = dir;
}
void Paths::SetConfigDirOverride(const std::string& dir) {
    g_configOverride = dir;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        const std::string msg = what + " " + path + ": " + std::strerror(errno);
        if (error)
            *error = msg;
        Log::Error(msg);
        return false;
    };
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("Cannot create");
    std::size_t off = 0;
    while (off < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("Cannot write");
        }
        off += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("Cannot flush");
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("Cannot replace");
    }
    // Make the rename itself durable.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

}  // namespace Engine
