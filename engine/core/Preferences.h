#pragma once
// Key-value preferences (integers and texts) in one file of the config folder, rewritten
// atomically on every change. A damaged file is logged and read as empty.
#include <string>

namespace Engine {

class Preferences {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Forgets what was read so the next access reads the file again (tests, folder change).
    static void Reload();
    static std::string FilePath();
};

}  // namespace Engine
