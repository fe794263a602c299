#pragma once
// The check behind the FXAA that shares texel reads across 2x2 quads: a tiny picture whose
// pixels all differ in red, and whether what the probe shader drew over it holds each pixel's
// quad neighbours. A driver may share one derivative across a whole quad; there the five-read
// FXAA is used instead.
#include <cstdint>
#include <vector>

namespace Engine::Render::QuadProbe {

inline constexpr int kSize = 4;

// kSize x kSize RGBA texels, rows from the bottom as GL stores them.
std::vector<std::uint8_t> Picture();

// `drawn`: the probe's kSize x kSize RGBA output read back over Picture(). True when every
// pixel found the red of its quad neighbour in x (red) and in y (green).
bool NeighboursFound(const std::vector<std::uint8_t>& drawn);

}  // namespace Engine::Render::QuadProbe
