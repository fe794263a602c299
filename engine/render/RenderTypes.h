#pragma once
// Small value types shared by the renderer: screen rectangles, RGBA images, colour packing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::Render {

// Axis-aligned rectangle; in screen space x grows right and y grows down.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < XMax() && p.y < YMax(); }
    bool operator==(const Rect&) const = default;
};

// 8-bit RGBA pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    const std::uint8_t* At(int x, int y) const { return pixels.data() + Offset(x, y); }
    std::uint8_t* At(int x, int y) { return pixels.data() + Offset(x, y); }
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               4;
    }
};

inline Vector4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
inline Vector3 ToVec3(const Color& c) {
    return {c.r, c.g, c.b};
}
inline Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Packs a colour as 8-bit RGBA in memory order (r in the lowest byte).
inline std::uint32_t PackColor(const Color& c) {
    auto q = [](float v) { return static_cast<std::uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return q(c.r) | (q(c.g) << 8) | (q(c.b) << 16) | (q(c.a) << 24);
}
inline Color UnpackColor(std::uint32_t v) {
    return {static_cast<float>(v & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
            static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>(v >> 24) / 255.0f};
}

// Writes an image as PNG; false (and a log line) when the file cannot be written.
bool SavePng(const Image& image, const std::string& path);

}  // namespace Engine::Render
