#pragma once
// Files under the content folder, loaded by relative path ("Localization/English.txt").
// Paths that leave the content folder (absolute, "..") are refused. Files are read as regular
// files only, up to a size limit; a file that exists but cannot be read is logged.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Files.h"

namespace Engine {

class Resources {
public:
    // $SNOUT_CONTENT_DIR, else the content folder installed beside the binary, else the
    // source tree's content folder.
    static std::string Root();
    static void SetRootOverride(const std::string& dir);
    static bool IsSafePath(const std::string& relative);
    static std::optional<std::string> LoadText(const std::string& relative,
                                               std::size_t maxBytes = FileLimits::kContent);
    static bool Exists(const std::string& relative);
    static std::string FullPath(const std::string& relative);
};

}  // namespace Engine
