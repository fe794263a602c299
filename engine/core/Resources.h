#pragma once
// Files under the content folder, loaded by relative path ("Localization/English.txt").
// Paths that leave the content folder (absolute, "..") are refused.
#include <optional>
#include <string>

namespace Engine {

class Resources {
public:
    // $SNOUT_CONTENT_DIR, else the content folder installed beside the binary, else the
    // source tree's content folder.
    static std::string Root();
    static void SetRootOverride(const std::string& dir);
    static bool IsSafePath(const std::string& relative);
    static std::optional<std::string> LoadText(const std::string& relative);
    static bool Exists(const std::string& relative);
    static std::string FullPath(const std::string& relative);
};

}  // namespace Engine
