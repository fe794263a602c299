/*
 * Works out where the application may keep its data and configuration, and creates and checks
 * those folders on the way. DataDir and ConfigDir both go through Resolve, which picks one
 * candidate and passes it to EnsurePrivateFolder; an empty string tells the caller to store
 * nothing. The result is not cached, so each call repeats the checks and sees changed overrides or
 * environment variables. Failures are logged through ReportOnce, whose memory is cleared when an
 * override or the home lookup changes.
 */
#include "engine/core/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {
namespace {
std::string g_dataOverride, g_configOverride, g_appName;
std::function<std::string()> g_passwordHome;

// An unset variable and an empty one read the same, so both fall through to the next choice.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// sysconf may return -1 for no fixed limit, hence the 16384 default. ERANGE means the buffer was
// too small, so it doubles until the entry fits or it has reached 1 MiB. The home is copied into a
// string because the entry points into the local buffer.
std::string PasswordDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir ? std::string(found->pw_dir) : std::string();
}

// A folder problem is reported once, not on every save (again after a folder change).
std::mutex g_reportedMutex;
std::set<std::string> g_reported;

// The lock ends before logging, because a log sink could call back into Paths and arrive here
// again.
void ReportOnce(const std::string& message) {
    {
        std::lock_guard lock(g_reportedMutex);
        if (!g_reported.insert(message).second)
            return;
    }
    Log::Error(message);
}

void ForgetReported() {
    std::lock_guard lock(g_reportedMutex);
    g_reported.clear();
}

bool OwnedByUserOrRoot(const struct stat& st) {
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

// The first non-empty source wins: the override, the application's own variable, the XDG variable,
// then the home folder. The first two are used as they are, while the XDG folder gets the
// application name appended and is skipped when relative. With only HOME=/home/u set and the name
// "app", data goes to /home/u/.local/share/app. A candidate that fails the folder check ends the
// search; the next source is not tried.
std::string Resolve(const std::string& override_, const char* ownVar, const char* xdgVar,
                    const std::string& homeSuffix, const char* kind) {
    std::string dir = override_;
    if (dir.empty())
        dir = Env(ownVar);
    if (dir.empty()) {
        const std::string xdg = Env(xdgVar);
        if (!xdg.empty() && xdg[0] == '/')
            dir = xdg + "/" + Paths::ApplicationName();
    }
    if (dir.empty()) {
        const std::string home = Paths::HomeDir();
        if (home.empty()) {
            ReportOnce(std::string("No ") + kind +
                       " folder: neither HOME nor the password database names a home folder; "
                       "nothing is stored on disk");
            return {};
        }
        dir = home + homeSuffix;
    }
    std::string why;
    if (!Paths::EnsurePrivateFolder(dir, &why)) {
        ReportOnce(std::string("The ") + kind + " folder " + dir + " is not used: " + why +
                   "; nothing is stored on disk");
        return {};
    }
    return dir;
}
}  // namespace

std::string Paths::DataDir() {
    return Resolve(g_dataOverride, "SNOUT_DATA_DIR", "XDG_DATA_HOME",
                   "/.local/share/" + ApplicationName(), "data");
}
std::string Paths::DataSubfolder(const std::string& name) {
    const std::string data = DataDir();
    // Without this test the path would become "/name" at the root of the file system.
    if (data.empty())
        return {};
    std::string dir = data + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return ec ? std::string() : dir;
}
std::string Paths::ConfigDir() {
    return Resolve(g_configOverride, "SNOUT_CONFIG_DIR", "XDG_CONFIG_HOME",
                   "/.config/" + ApplicationName(), "config");
}
// The name becomes a single path component, so a separator or a dot name would lead to another
// folder, and a NUL would cut the path short in system calls.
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
    // The link names the running executable; "app" is used when it cannot be read.
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
    return ec || exe.empty() ? std::string("app") : exe;
}
void Paths::SetDataDirOverride(const std::string& dir) {
    g_dataOverride = dir;
    ForgetReported();
}
void Paths::SetConfigDirOverride(const std::string& dir) {
    g_configOverride = dir;
    ForgetReported();
}

std::string Paths::HomeDir() {
    const std::string home = Env("HOME");
    if (!home.empty())
        return home;
    return g_passwordHome ? g_passwordHome() : PasswordDatabaseHome();
}

void Paths::SetPasswordHomeLookup(std::function<std::string()> lookup) {
    g_passwordHome = std::move(lookup);
    ForgetReported();
}

// Walks from the root down to the folder, creating what is missing and checking each level before
// going deeper. It stops at the first failure, so parents created by then remain.
bool Paths::EnsurePrivateFolder(const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& where, const std::string& what) {
        if (error)
            *error = where + " " + what;
        return false;
    };
    if (dir.empty())
        return fail("the folder", "has no name");
    std::error_code ec;
    // Makes a relative path absolute and folds "." and ".." textually, so the walk below meets
    // plain names only.
    const fs::path full = fs::absolute(dir, ec).lexically_normal();
    if (ec)
        return fail(dir, "cannot be resolved: " + ec.message());
    // "/a/b" becomes "/", "/a", "/a/b". A trailing slash yields an empty part, which is skipped so
    // that the real folder stays last.
    std::vector<fs::path> chain{full.root_path()};
    for (const fs::path& part : full.relative_path())
        if (!part.empty())
            chain.push_back(chain.back() / part);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const std::string p = chain[i].string();
        // The last entry is judged more strictly: /tmp with mode 1777 passes as a parent but is
        // refused as the folder itself.
        const bool last = i + 1 == chain.size();
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return fail(p, std::string("cannot be inspected: ") + std::strerror(errno));
            // EEXIST is accepted because another process may create the folder between the two
            // calls. The second lstat then examines whatever is there now.
            if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST)
                return fail(p, std::string("cannot be created: ") + std::strerror(errno));
            if (::lstat(p.c_str(), &st) != 0)
                return fail(p, std::string("cannot be inspected: ") + std::strerror(errno));
        }
        if (S_ISLNK(st.st_mode)) {
            // A link is only as safe as its owner: whoever owns it can point it elsewhere.
            if (!OwnedByUserOrRoot(st))
                return fail(p, "is a link owned by another user");
            // stat overwrites st with the link's target, so the checks below judge the folder it
            // leads to.
            if (::stat(p.c_str(), &st) != 0)
                return fail(p, std::string("is a broken link: ") + std::strerror(errno));
        }
        if (!S_ISDIR(st.st_mode))
            return fail(p, "is not a folder");
        if (!OwnedByUserOrRoot(st))
            return fail(p, "belongs to another user");
        // Others may write a parent only where the sticky bit keeps them from renaming or
        // replacing what is ours; the folder itself they may not write at all.
        if ((st.st_mode & S_IWOTH) != 0 && (last || (st.st_mode & S_ISVTX) == 0))
            return fail(p, "can be written by other users");
    }
    return true;
}

}  // namespace Engine
