#pragma once
// The application's private data folder and its config folder, named after the application
// (SetApplicationName, once at start; the executable's name until then):
//   data:   $SNOUT_DATA_DIR, else $XDG_DATA_HOME/<app>, else ~/.local/share/<app>
//   config: $SNOUT_CONFIG_DIR, else $XDG_CONFIG_HOME/<app>, else ~/.config/<app>
// Tests point both at temporary folders through the environment or SetOverride.
#include <string>

namespace Engine {

class Paths {
public:
    static std::string DataDir();                              // created on first use
    static std::string ConfigDir();                            // created on first use
    static void SetDataDirOverride(const std::string& dir);    // empty clears
    static void SetConfigDirOverride(const std::string& dir);  // empty clears
    // The folder name under the XDG folders; empty or unsafe names (with '/', "." or "..")
    // are refused with a log line.
    static bool SetApplicationName(const std::string& name);
    static std::string ApplicationName();
};

// Writes `bytes` to `path` so that a crash or power loss leaves either the old file or the
// new one: a temporary file in the same folder, flushed to disk, then renamed over.
bool WriteFileAtomically(const std::string& path, const std::string& bytes,
                         std::string* error = nullptr);
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace Engine
