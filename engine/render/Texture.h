#pragma once
// RGBA8 textures kept on the CPU; back ends upload them on first use and again after a
// change (see Resource).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Resource.h"

namespace Engine::Render {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture final : public Resource {
public:
    // Pixels are RGBA8, top row first; a size mismatch leaves a 1x1 white texture (logged).
    Texture(int width, int height, std::vector<std::uint8_t> rgba,
            TextureFilter filter = TextureFilter::Linear, TextureWrap wrap = TextureWrap::Repeat,
            bool mipmaps = true);

    // Decodes a PNG/JPEG/TGA file; nullptr and a log line when it cannot be read.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    static std::shared_ptr<Texture> Solid(Color color);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    TextureFilter Filter() const { return filter_; }
    TextureWrap Wrap() const { return wrap_; }
    bool Mipmaps() const { return mipmaps_; }
    // Replaces the pixels (same rules as the constructor).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

private:
    int width_ = 1;
    int height_ = 1;
    std::vector<std::uint8_t> pixels_;
    TextureFilter filter_;
    TextureWrap wrap_;
    bool mipmaps_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Engine::Render
