#pragma once
// The smaller levels of an RGBA8 texture, made on the CPU. A software GL driver builds
// mipmaps by drawing each level with a blit shader that it compiles on first use, which made
// the first upload of a mipmapped texture cost tens of milliseconds; averaging here costs a
// fraction of one. Each level halves the previous one (never below 1), each texel the mean of
// the bilinear footprint a GPU's downsampling blit reads, so power-of-two sides get the exact
// 2x2 mean.
#include <cstdint>
#include <vector>

namespace Engine::Render {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Levels 1.. down to 1x1 of a `width` x `height` RGBA8 image (level 0 is `rgba` itself, not
// repeated). Empty when the image is already 1x1 or `rgba` does not match the size.
std::vector<MipLevel> BuildMipChain(int width, int height, const std::vector<std::uint8_t>& rgba);

// One level down: half of each side (at least 1).
MipLevel Downsample(int width, int height, const std::uint8_t* rgba);

}  // namespace Engine::Render
