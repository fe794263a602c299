#pragma once
// Opens an address in the system browser or store app. Only http and https addresses are
// opened; the desktop hands them to the system opener (xdg-open) as one argument, started
// directly (no shell), so nothing in the address can become a command.
#include <functional>
#include <string>
#include <string_view>

namespace Engine::Platform {

// True for an absolute http or https address without spaces or control characters.
bool IsOpenableUrl(std::string_view url);

// Opens the address; false (and a log line) when it is refused or the opener cannot start.
bool OpenUrl(const std::string& url);

// Tests record the addresses instead of opening them: while set, OpenUrl calls the hook with
// every address it accepts and starts nothing.
void SetOpenUrlHook(std::function<void(const std::string&)> hook);

}  // namespace Engine::Platform
