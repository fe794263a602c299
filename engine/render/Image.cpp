/*
 * Writes an RGBA image with four bytes per pixel to disk as a PNG, after checking that the buffer
 * covers width times height, and logs each failure it returns false for.
 */
#include <stb_image_write.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/RenderTypes.h"

namespace Engine::Render {

bool SavePng(const Image& image, const std::string& path) {
    if (image.Empty() || image.pixels.size() < static_cast<std::size_t>(image.width) *
                                                   static_cast<std::size_t>(image.height) * 4) {
        Log::Error("Screenshot: no image to write to " + path);
        return false;
    }
    // A folder that cannot be made raises no filesystem exception here; the write below reports
    // the failure.
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                       image.width * 4) == 0) {
        Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace Engine::Render
