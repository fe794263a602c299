#pragma once
// RGBA8 textures kept on the CPU; back ends upload them on first use and again after a
// change (see Resource).
#include <functional>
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
    // Brings the CPU copy back first when a back end holds the only one (see below).
    const std::vector<std::uint8_t>& Pixels() const;
    TextureFilter Filter() const { return filter_; }
    TextureWrap Wrap() const { return wrap_; }
    bool Mipmaps() const { return mipmaps_; }
    // Replaces the pixels (same rules as the constructor).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    // Once uploaded, the pixels live in the back end as well; a back end may take the copy
    // over: it is dropped, read back (`restore`) when something asks for the pixels again,
    // and handed back before the back end's copy goes.
    void SetCpuCopy(CpuCopy policy);
    CpuCopy CpuCopyPolicy() const { return copy_.policy; }
    bool HasCpuCopy() const { return copy_.Held(); }
    using Restore = CpuCopyHandOver<std::uint8_t>::Restore;
    // True when the copy was dropped; `restore` must yield the same pixels, top row first.
    bool ReleaseCpuCopy(Restore restore) const;
    void RestoreCpuCopy() const;

private:
    int width_ = 1;
    int height_ = 1;
    // Mutable: dropping and reading back the copy never changes the picture.
    mutable std::vector<std::uint8_t> pixels_;
    mutable CpuCopyHandOver<std::uint8_t> copy_;
    TextureFilter filter_;
    TextureWrap wrap_;
    bool mipmaps_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Engine::Render
