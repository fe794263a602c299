/*
 * Opens a web address in the user's browser by starting xdg-open, after checking the scheme and
 * characters. A hook, if set, receives the accepted address instead and no process is started.
 */
#include "engine/platform/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace Engine::Platform {

namespace {

// A function-local static is constructed on first use, so it is ready even during static
// initialisation.
std::function<void(const std::string&)>& Hook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Only s is lowercased, so prefix must already be in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || url.size() > 4096)
        return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("OpenUrl: refused an address that is not http or https");
        return false;
    }
    if (Hook()) {
        Hook()(url);
        return true;
    }
    // The opener gets the address as its only argument; no shell parses it.
    char opener[] = "xdg-open";
    // argv needs writable characters, hence the copy.
    std::string arg = url;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error code itself instead of setting errno.
    const int rc = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning(std::string("OpenUrl: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // xdg-open hands the address on and exits soon; reap it so no zombie stays behind.
    int status = 0;
    // Blocks until the opener exits, retrying when a signal interrupts the wait. The exit status
    // is not examined, so true means only that it started.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

void SetOpenUrlHook(std::function<void(const std::string&)> hook) {
    Hook() = std::move(hook);
}

}  // namespace Engine::Platform
