#pragma once
// The application's private data folder and its config folder, named after the application
// (SetApplicationName, once at start; the executable's name until then):
//   data:   $SNOUT_DATA_DIR, else $XDG_DATA_HOME/<app>, else ~/.local/share/<app>
//   config: $SNOUT_CONFIG_DIR, else $XDG_CONFIG_HOME/<app>, else ~/.config/<app>
// "~" is $HOME, else the home folder the password database gives the user; there is no other
// fallback. Missing folders are created private to the user (0700), and a folder that other
// users could write, or replace through a parent they can write, is refused: a planted link
// there could make the game overwrite another file. A refused or unknown folder reads as empty
// (logged once), and callers then keep their data in memory only.
// Tests point both at temporary folders through the environment or SetOverride.
#include <functional>
#include <string>

#include "engine/core/Files.h"

namespace Engine {

class Paths {
public:
    static std::string DataDir();    // created on first use
    static std::string ConfigDir();  // created on first use
    // A folder of the given name inside the data folder (a cache's), created on first use;
    // empty when there is no data folder or the folder cannot be made.
    static std::string DataSubfolder(const std::string& name);
    static void SetDataDirOverride(const std::string& dir);    // empty clears
    static void SetConfigDirOverride(const std::string& dir);  // empty clears

    // $HOME when set, else the password database's home of the user; empty when neither.
    static std::string HomeDir();
    // Replaces the password database lookup (tests); an empty function restores it.
    static void SetPasswordHomeLookup(std::function<std::string()> lookup);

    // Creates `dir` and its missing parents (mode 0700) and checks that it is fit for private
    // files: a directory owned by the user (or root), not writable by others, with no parent
    // that others can write without the sticky bit. False with the reason otherwise.
    static bool EnsurePrivateFolder(const std::string& dir, std::string* error = nullptr);

    // The folder name under the XDG folders; empty or unsafe names (with '/', "." or "..")
    // are refused with a log line.
    static bool SetApplicationName(const std::string& name);
    static std::string ApplicationName();
};

}  // namespace Engine
