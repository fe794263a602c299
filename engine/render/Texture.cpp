/*
 * Holds RGBA8 pixels whose CPU copy can be dropped and brought back. Each way of making a texture
 * ends in SetPixels, which checks the size and bumps the version. ReleaseCpuCopy swaps the pixels
 * for a restore function, and Pixels() or a switch to the Keep policy runs that function through
 * RestoreCpuCopy, so callers of Pixels() need not know whether the copy was held.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include "engine/core/Log.h"

namespace Engine::Render {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, TextureFilter filter,
                 TextureWrap wrap, bool mipmaps)
    : filter_(filter), wrap_(wrap), mipmaps_(mipmaps) {
    SetPixels(width, height, std::move(rgba));
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    constexpr int kMaxSide = 8192;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Warning("Texture: pixel data does not match " + std::to_string(width) + "x" +
                     std::to_string(height) + "; using a white texel");
        width = height = 1;
        rgba.assign(4, 255);
    }
    width_ = width;
    height_ = height;
    // Without this, the next Pixels() would run the old restore function and overwrite the new
    // contents.
    copy_.Forget();
    pixels_ = std::move(rgba);
    Touch();
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    RestoreCpuCopy();
    return pixels_;
}

void Texture::SetCpuCopy(CpuCopy policy) {
    copy_.policy = policy;
    if (policy == CpuCopy::Keep)
        RestoreCpuCopy();
}

bool Texture::ReleaseCpuCopy(Restore restore) const {
    if (!copy_.MayRelease(restore))
        return false;
    copy_.Release(pixels_, std::move(restore));
    return true;
}

void Texture::RestoreCpuCopy() const {
    // TakeBack clears the restore function before running it, so a second call does nothing and a
    // failed read is not tried again. The version is not bumped, so reading back asks for no new
    // upload.
    std::optional<std::vector<std::uint8_t>> given = copy_.TakeBack();
    if (!given)
        return;
    std::vector<std::uint8_t> back = std::move(*given);
    const std::size_t want =
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    if (back.size() != want) {
        // A readable texture of the right size is safer than none: white, as a bad image gets.
        Log::Error("Texture: its pixels could not be read back; white from now on");
        back.assign(want, 255);
    }
    pixels_ = std::move(back);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, hence the factor 4 in the
    // size below.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Texture: cannot read " + path + " (" +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(
        data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    // An image that decodes but has a side over 8192 still gives a texture, the single white texel
    // from SetPixels.
    return std::make_shared<Texture>(w, h, std::move(pixels));
}

std::shared_ptr<Texture> Texture::Solid(Color color) {
    const std::uint32_t c = PackColor(color);
    // Colour (1, 0.5, 0, 1) gives the bytes 255, 128, 0, 255.
    std::vector<std::uint8_t> px = {
        static_cast<std::uint8_t>(c & 0xff), static_cast<std::uint8_t>((c >> 8) & 0xff),
        static_cast<std::uint8_t>((c >> 16) & 0xff), static_cast<std::uint8_t>(c >> 24)};
    return std::make_shared<Texture>(1, 1, std::move(px), TextureFilter::Nearest,
                                     TextureWrap::Clamp, false);
}

}  // namespace Engine::Render
