// Draws the game's icon, the pink robot pig's head, from distance functions and writes it as
// a PNG:  snout_icon SIZE OUT.png
// Shapes are laid out on a 256-unit square (y down) and scaled to SIZE; every edge is
// anti-aliased over one pixel and outlined dark so the head reads at 16 pixels as well.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Vec {
    float x, y;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
float Length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}

// Channels run from 0 to 1. Colours passed to the drawing calls have straight alpha, while those
// stored in the canvas are premultiplied.
struct Color {
    float r, g, b, a;
};
// Takes 0xRRGGBB: for 0xf27fb2 red is 0xf2 = 242, or 242 / 255 = 0.949.
Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            alpha};
}
// Does not clamp t; the gradient passes pixel centres inside the square, which keep it between 0
// and 1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Signed distances: negative inside.
float Circle(Vec p, Vec c, float r) {
    return Length(p - c) - r;
}
// half is the half size with the rounded corners included. The box is shrunk by r and the distance
// then reduced by r, so r should not exceed the smaller half. At the centre of the sky tile q is
// 44 - 120 = -76 on both axes, and the result is -76 - 44 = -120, the distance to the nearest
// side.
float RoundBox(Vec p, Vec c, Vec half, float r) {
    const Vec q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
    const Vec outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A line with round ends and radius r. h is the place of the nearest point along the line, held
// between the two ends. For the antenna and p = (138, 46), h is 512 / 1024 = 0.5, the nearest
// point is (128, 46) and the result 10 - 5 = 5. The ends must differ, or the division is by zero.
float Segment(Vec p, Vec a, Vec b, float r) {
    const Vec pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}
float Triangle(Vec p, Vec a, Vec b, Vec c) {
    const Vec e0 = b - a, e1 = c - b, e2 = a - c;
    const Vec v0 = p - a, v1 = p - b, v2 = p - c;
    // Squared distance from a point, given relative to the edge's start, to the nearest point on
    // that edge. Squares are enough to find the smallest of the three, so one root is taken at the
    // end.
    auto edge = [](Vec v, Vec e) {
        const float h = std::clamp(Dot(v, e) / Dot(e, e), 0.0f, 1.0f);
        const Vec d{v.x - e.x * h, v.y - e.y * h};
        return Dot(d, d);
    };
    const float d = std::sqrt(std::min({edge(v0, e0), edge(v1, e1), edge(v2, e2)}));
    const float s = e0.x * e2.y - e0.y * e2.x;
    const bool inside = s * (v0.x * e0.y - v0.y * e0.x) <= 0 &&
                        s * (v1.x * e1.y - v1.y * e1.x) <= 0 &&
                        s * (v2.x * e2.y - v2.y * e2.x) <= 0;
    return inside ? -d : d;
}

// A square picture that shapes are painted onto in call order, each over what is already there.
// Fill samples a distance function once per pixel, Over blends the result in, and WritePng turns
// the stored pixels back to straight alpha.
class Canvas {
public:
    explicit Canvas(int size)
        : size_(size),
          unit_(256.0f / static_cast<float>(size)),
          pixels_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), {0, 0, 0, 0}) {}

    // Paints `color` where `shape` (a distance in layout units) is negative; `gradient`
    // blends to `bottom` from top to bottom of the layout square.
    template <class Shape>
    void Fill(Shape shape, Color color, Color bottom) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                // Samples at the pixel's centre, in layout units.
                const Vec p{(static_cast<float>(x) + 0.5f) * unit_,
                            (static_cast<float>(y) + 0.5f) * unit_};
                // Dividing by unit_ turns the distance into pixels. An edge right through the
                // centre gives 0.5; half a pixel inside gives 1 and half a pixel outside gives 0.
                const float coverage = std::clamp(0.5f - shape(p) / unit_, 0.0f, 1.0f);
                if (coverage <= 0.0f)
                    continue;
                // The blend follows the height in the whole square, not in the shape. The snout's
                // centre at y = 182 is already 182 / 256 = 71% of the way to its bottom colour.
                Color c = Mix(color, bottom, p.y / 256.0f);
                // Scales alpha alone, since Over does the premultiplying.
                c.a *= coverage;
                Over(pixels_[Index(x, y)], c);
            }
    }
    template <class Shape>
    void Fill(Shape shape, Color color) {
        Fill(shape, color, color);
    }
    // The shape with a dark rim `width` units wide around it.
    template <class Shape>
    void Outlined(Shape shape, Color color, Color bottom, float width) {
        // Subtracting width grows the shape outwards, so the rim adds to its size: the antenna
        // light of radius 13 reaches 20 with a rim of 7. It has to be painted first, as the fill
        // then covers everything but the ring.
        Fill([&](Vec p) { return shape(p) - width; }, kOutline);
        Fill(shape, color, bottom);
    }

    bool WritePng(const std::string& path) const {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(pixels_.size() * 4);
        for (const Color& c : pixels_) {
            // Stored premultiplied; PNG wants straight alpha.
            const float a = c.a;
            auto channel = [a](float v) {
                // Undoes the premultiplying: 0.4 stored at alpha 0.5 becomes 0.8, written as 204.
                // An untouched pixel has alpha 0 and is written as 0 to avoid dividing by it.
                const float straight = a > 0.0f ? v / a : 0.0f;
                return static_cast<std::uint8_t>(
                    std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            };
            bytes.push_back(channel(c.r));
            bytes.push_back(channel(c.g));
            bytes.push_back(channel(c.b));
            bytes.push_back(
                static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)));
        }
        // The last argument is the length of a row in bytes. stbi_write_png returns 0 on failure.
        return stbi_write_png(path.c_str(), size_, size_, 4, bytes.data(), size_ * 4) != 0;
    }

    static constexpr Color kOutline{0.20f, 0.07f, 0.14f, 1.0f};

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) +
               static_cast<std::size_t>(x);
    }
    // Premultiplied "over".
    static void Over(Color& dst, Color src) {
        // src comes in straight and dst is premultiplied, so only src is multiplied by its alpha.
        // White at alpha 0.5 over opaque black gives 0.5 in each colour channel and alpha 1.
        const float keep = 1.0f - src.a;
        dst.r = src.r * src.a + dst.r * keep;
        dst.g = src.g * src.a + dst.g * keep;
        dst.b = src.b * src.a + dst.b * keep;
        dst.a = src.a + dst.a * keep;
    }

    int size_;
    // Layout units per pixel: 16 at size 16, 0.25 at size 1024.
    float unit_;
    std::vector<Color> pixels_;
};

// Paints from back to front, so the order of the calls decides what covers what.
void DrawPig(Canvas& c) {
    const Color skin = Hex(0xf27fb2), skinShade = Hex(0xd95f98);
    const Color snout = Hex(0xff9cc6), snoutShade = Hex(0xf07fb0);
    const Color nostril = Hex(0x59102a);
    const Color visor = Hex(0x1ae6ff), visorShade = Hex(0x0aa6c8);
    const Color metal = Hex(0x7a8aa8), metalShade = Hex(0x4a5468);
    const Color band = Hex(0xffc714);
    const Color sky = Hex(0x8fd3f4), skyShade = Hex(0x3b8fd1);
    const float rim = 7.0f;

    // A rounded tile of sky behind the head.
    c.Fill([](Vec p) { return RoundBox(p, {128, 128}, {120, 120}, 44); }, sky, skyShade);

    // Antenna with its warning light.
    c.Outlined([](Vec p) { return Segment(p, {128, 62}, {128, 30}, 5); }, metal, metalShade, rim);
    c.Outlined([](Vec p) { return Circle(p, {128, 28}, 13); }, band, band, rim);

    // Ears, then the head over their roots.
    c.Outlined(
        [](Vec p) {
            return Triangle(p, {46, 40}, {104, 72}, {50, 112}) - 6;
        },
        skin, skinShade, rim);
    c.Outlined(
        [](Vec p) {
            // The left ear mirrored about x = 128: 46 becomes 210, 104 becomes 152 and 50 becomes
            // 206.
            return Triangle(p, {210, 40}, {152, 72}, {206, 112}) - 6;
        },
        skin, skinShade, rim);
    // Bolts at the temples.
    c.Outlined([](Vec p) { return Circle(p, {34, 146}, 17); }, metal, metalShade, rim);
    c.Outlined([](Vec p) { return Circle(p, {222, 146}, 17); }, metal, metalShade, rim);
    // The head spans x 42 to 214, and 35 to 221 with its rim, so it has to follow the bolts at 34
    // and 222 to cover their inner halves.
    c.Outlined([](Vec p) { return RoundBox(p, {128, 146}, {86, 84}, 40); }, skin, skinShade, rim);

    // The visor across the eyes, with a glint.
    c.Outlined([](Vec p) { return RoundBox(p, {128, 118}, {70, 19}, 16); }, visor, visorShade, 5);
    // At alpha 0.85 some of the visor's colour shows through the glint.
    c.Fill([](Vec p) { return Segment(p, {82, 112}, {108, 112}, 4); }, Hex(0xffffff, 0.85f));

    // Snout with nostrils.
    c.Outlined([](Vec p) { return RoundBox(p, {128, 182}, {44, 30}, 24); }, snout, snoutShade, 5);
    // The corner radius equals the half width of 7, which makes the short ends fully round.
    c.Fill([](Vec p) { return RoundBox(p, {111, 182}, {7, 12}, 7); }, nostril);
    c.Fill([](Vec p) { return RoundBox(p, {145, 182}, {7, 12}, 7); }, nostril);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUT.png\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that does not start with a number, and the range check below turns
    // that away before Canvas divides by the size.
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "%s: SIZE must be 16 to 1024\n", argv[0]);
        return 2;
    }
    Canvas canvas(size);
    DrawPig(canvas);
    if (!canvas.WritePng(argv[2])) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        // Status 1 means the file could not be written; 2 is kept for wrong arguments.
        return 1;
    }
    return 0;
}
