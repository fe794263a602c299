/*
 * Draws the UI icons in code as white textures whose alpha holds the shape. Each public function
 * owns a static slot and a distance formula; Cached rasterises the formula on the first call and
 * returns the same sprite afterwards. The formulas combine simple shapes by sign: the smaller of
 * two distances joins them, and the larger of one and the negated other cuts a hole. Holes are
 * transparent, so whatever lies behind the icon shows through. Callers share the sprite, so a
 * change made to it reaches every image using it.
 */
#include "content/Common/UiSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

namespace Content::UiSprites {
namespace {
constexpr int kSize = 128;

// Signed distance in pixels-of-a-unit-square (negative inside) to coverage with a soft edge.
using Shape = std::function<float(float x, float y)>;  // x, y in -1..1, y up

// Samples the formula once at each pixel centre. The square from -1 to 1 spans 128 pixels, so one
// pixel is 2/128 = 0.015625 units wide.
Engine::UI::SpritePtr Rasterise(const Shape& sdf) {
    std::vector<std::uint8_t> px(kSize * kSize * 4);
    const float pixel = 2.0f / kSize;
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) * pixel - 1.0f;
            // Rows run downward while y points up, hence the flip: row 0 samples y = 0.992 and row
            // 127 samples y = -0.992.
            const float y = 1.0f - (static_cast<float>(j) + 0.5f) * pixel;
            const float d = sdf(x, y);
            // Turns distance into coverage across one pixel: exactly on the outline gives 0.5,
            // half a pixel inside gives 1 and half a pixel outside gives 0. A formula that over-
            // or understates distance therefore sharpens or blurs its edge.
            const float a = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            std::uint8_t* p =
                &px[(static_cast<std::size_t>(j) * kSize + static_cast<std::size_t>(i)) * 4];
            // Colour stays white everywhere, even where alpha is zero, so an image's tint shows
            // unaltered and linear filtering brings no dark fringe into the edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    auto sprite = std::make_shared<Engine::UI::Sprite>();
    // Clamp keeps filtering at one border from picking up texels of the opposite border.
    sprite->texture = std::make_shared<Engine::Render::Texture>(
        kSize, kSize, std::move(px), Engine::Render::TextureFilter::Linear,
        Engine::Render::TextureWrap::Clamp);
    return sprite;
}

float Circle(float x, float y, float r) {
    return std::sqrt(x * x + y * y) - r;
}

float Box(float x, float y, float hx, float hy) {
    const float dx = std::fabs(x) - hx, dy = std::fabs(y) - hy;
    return std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) +
                     std::max(dy, 0.0f) * std::max(dy, 0.0f)) +
           std::min(std::max(dx, dy), 0.0f);
}

// Convex polygon given counter-clockwise: the largest signed edge distance (exact inside,
// a good bound outside, which is all a soft edge needs).
// The corners live on the caller's stack: this runs for every pixel of every sprite.
float Polygon(float x, float y, std::span<const std::pair<float, float>> v) {
    const std::size_t n = v.size();
    float d = -1e9f;
    for (std::size_t k = 0; k < n; ++k) {
        const auto [ax, ay] = v[k];
        const auto [bx, by] = v[(k + 1) % n];
        const float ex = bx - ax, ey = by - ay;
        const float len = std::sqrt(ex * ex + ey * ey);
        // The cross product is negative to the left of an edge, which is the inside for
        // counter-clockwise corners. For the edge from (-1, 0) to (1, 0), the point (0, 0.5) gives
        // (0 - 0.5 * 2) / 2 = -0.5. Clockwise corners flip the sign and leave no inside at all.
        // Neighbouring corners must differ, or len is zero.
        d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / len);
    }
    return d;
}

// Lets shapes pass corners as a braced list. The span only borrows the list's storage, which lasts
// until the call returns.
float Polygon(float x, float y, std::initializer_list<std::pair<float, float>> corners) {
    return Polygon(x, y, std::span(corners.begin(), corners.size()));
}

// The slot is a reference to the caller's static, so the assignment persists between calls. Once
// it is filled, the formula is ignored.
Engine::UI::SpritePtr Cached(Engine::UI::SpritePtr& slot, const Shape& sdf) {
    if (!slot)
        slot = Rasterise(sdf);
    return slot;
}
}  // namespace

Engine::UI::SpritePtr Disc() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) { return Circle(x, y, 0.96f); });
}

Engine::UI::SpritePtr Ring() {
    static Engine::UI::SpritePtr s;
    // Taking the absolute distance to a circle and subtracting a half-width leaves a band, here
    // from radius 0.80 to 0.96.
    return Cached(s, [](float x, float y) { return std::fabs(Circle(x, y, 0.88f)) - 0.08f; });
}

Engine::UI::SpritePtr ArrowUp() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float head = Polygon(x, y, {{-0.62f, 0.05f}, {0.62f, 0.05f}, {0.0f, 0.7f}});
        // Adding to a coordinate moves a shape the other way: y + 0.3 centres the stem at -0.3, so
        // it runs from -0.66 to 0.06, just into the head's base at 0.05.
        const float stem = Box(x, y + 0.3f, 0.2f, 0.36f);
        return std::min(head, stem);
    });
}

Engine::UI::SpritePtr Burst() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        // An eight-pointed star: radius swings between inner and outer with the angle.
        const float r = std::sqrt(x * x + y * y);
        const float a = std::atan2(y, x);
        const float spikes = 0.5f + 0.5f * std::cos(8.0f * a);
        // Squaring narrows the points. The edge lies at 0.75 where the cosine is 1, as at angle 0,
        // and at 0.42 halfway between points, as at 22.5 degrees.
        const float edge = 0.42f + 0.33f * spikes * spikes;
        // A gap measured along the radius overstates the true distance on the slanted flanks.
        // Scaling it down softens the edge without moving the outline, since zero stays zero.
        return (r - edge) * 0.8f;
    });
}

Engine::UI::SpritePtr Rocket() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float body = Box(x, y + 0.05f, 0.2f, 0.4f);
        const float nose = Polygon(x, y, {{-0.2f, 0.34f}, {0.2f, 0.34f}, {0.0f, 0.78f}});
        const float finL = Polygon(x, y, {{-0.2f, -0.1f}, {-0.2f, -0.45f}, {-0.5f, -0.55f}});
        const float finR = Polygon(x, y, {{0.2f, -0.1f}, {0.5f, -0.55f}, {0.2f, -0.45f}});
        // The flame starts at -0.5 and the body ends at -0.45, which leaves a narrow gap between
        // them.
        const float flame = Polygon(x, y, {{-0.14f, -0.5f}, {0.0f, -0.85f}, {0.14f, -0.5f}});
        return std::min({body, nose, finL, finR, flame});
    });
}

Engine::UI::SpritePtr Gear() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float a = std::atan2(y, x);
        // Eight square-ish teeth around a wheel with a hole.
        const float teeth = std::cos(8.0f * a) > 0.2f ? 0.86f : 0.66f;
        const float wheel = r - teeth;
        // Positive within 0.28 of the centre, so the max below empties the hub.
        const float hole = 0.28f - r;
        return std::max(wheel * 0.9f, hole);
    });
}

Engine::UI::SpritePtr Crosshair() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float ring = std::fabs(Circle(x, y, 0.58f)) - 0.09f;
        const float h = Box(x, y, 0.86f, 0.07f);
        const float v = Box(x, y, 0.07f, 0.86f);
        const float dot = Circle(x, y, 0.12f);
        // The second term removes the cross within 0.2 of the centre. The dot reaches only 0.12,
        // so a clear gap remains: at (0.16, 0) both cross and dot give 0.04, which is outside.
        const float cross = std::max(std::min(h, v), 0.2f - std::sqrt(x * x + y * y));
        return std::min({ring, cross, dot});
    });
}

Engine::UI::SpritePtr Coin() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        // A disc with a groove inside its rim and a raised bar across the face.
        const float disc = Circle(x, y, 0.94f);
        const float groove = 0.08f - std::fabs(Circle(x, y, 0.7f));
        const float bar = Box(x, y, 0.12f, 0.42f);
        return std::max(disc, std::min(groove, -bar));
    });
}

Engine::UI::SpritePtr Heart() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        // The lobes are centred at x = -0.34 and 0.34 with radius 0.4, so each reaches 0.06 past
        // the middle and they overlap there.
        const float left = Circle(x + 0.34f, y - 0.28f, 0.4f);
        const float right = Circle(x - 0.34f, y - 0.28f, 0.4f);
        const float tip = Polygon(x, y, {{-0.7f, 0.16f}, {0.0f, -0.82f}, {0.7f, 0.16f}});
        return std::min({left, right, tip});
    });
}

Engine::UI::SpritePtr Star() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        // Five points around a pentagon, each a convex triangle (counter-clockwise).
        constexpr float kPi = 3.14159265f;
        const float outer = 0.96f, inner = 0.4f;
        // Gives a corner at a radius and an angle in degrees. The shift of -0.06 lowers the star,
        // because its top point reaches farther from the centre than its two lower ones.
        auto point = [](float r, float deg) {
            const float a = deg * kPi / 180.0f;
            return std::pair<float, float>{r * std::cos(a), r * std::sin(a) - 0.06f};
        };
        std::array<std::pair<float, float>, 5> pentagon{};
        float d = 1e9f;
        for (int k = 0; k < 5; ++k) {
            // The first tip points straight up at 90 degrees and the others follow every 72, with
            // inner corners 36 degrees to either side.
            const float tip = 90.0f + 72.0f * static_cast<float>(k);
            d = std::min(
                d,
                Polygon(x, y, {point(inner, tip - 36), point(outer, tip), point(inner, tip + 36)}));
            // Collects the inner corners at 54, 126, 198 degrees and so on, already
            // counter-clockwise as Polygon needs. The pentagon is complete only after the loop, so
            // it is measured there.
            pentagon[static_cast<std::size_t>(k)] = point(inner, tip - 36);
        }
        return std::min(d, Polygon(x, y, pentagon));
    });
}

Engine::UI::SpritePtr Clock() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float ring = std::fabs(Circle(x, y, 0.78f)) - 0.14f;
        // Both hands start 0.05 behind the centre so that they cross there. The longer one reaches
        // up to 0.55 and the shorter one right to 0.45, showing three o'clock.
        const float minute = Box(x, y - 0.25f, 0.07f, 0.3f);
        const float hour = Box(x - 0.2f, y, 0.25f, 0.07f);
        return std::min({ring, minute, hour});
    });
}

Engine::UI::SpritePtr Flag() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float pole = Box(x + 0.55f, y, 0.07f, 0.9f);
        // The cloth's straight edge lies at x = -0.48, the pole's right side: centre -0.55 plus
        // half-width 0.07.
        const float cloth = Polygon(x, y, {{-0.48f, 0.0f}, {0.7f, 0.42f}, {-0.48f, 0.86f}});
        return std::min(pole, cloth);
    });
}

namespace {
// The list must not be empty, as std::min needs at least one value.
float Union(std::initializer_list<float> d) {
    return std::min(d);
}
// Negating b swaps its inside and outside. A point with a = -0.3 and b = -0.1 lies in the hole and
// gives 0.1, so it stays empty.
float Subtract(float a, float b) {
    return std::max(a, -b);
}
// Distance to the segment from a to b, less the radius. h is the nearest point's position along
// the segment, clamped so the ends come out round; the two ends must differ, or it divides by
// zero.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
    const float h = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    const float dx = px - ex * h, dy = py - ey * h;
    return std::sqrt(dx * dx + dy * dy) - r;
}
// Shrinks the box by r and grows it back, so the corners round off while the full half-sizes stay
// hx and hy. Keep r no larger than either of them.
float RoundBox(float x, float y, float hx, float hy, float r) {
    return Box(x, y, hx - r, hy - r) - r;
}
}  // namespace

Engine::UI::SpritePtr Bottle() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float belly = RoundBox(x, y + 0.28f, 0.4f, 0.5f, 0.16f);
        const float neck = Box(x, y - 0.42f, 0.14f, 0.24f);
        const float cork = RoundBox(x, y - 0.72f, 0.18f, 0.1f, 0.04f);
        // Cut out rather than drawn, so the label is a transparent window in the belly.
        const float label = Box(x, y + 0.26f, 0.26f, 0.16f);
        return Subtract(Union({belly, neck, cork}), label);
    });
}

Engine::UI::SpritePtr Flask() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float bulb = Circle(x, y + 0.3f, 0.52f);
        const float neck = Box(x, y - 0.36f, 0.14f, 0.3f);
        const float lip = RoundBox(x, y - 0.7f, 0.24f, 0.08f, 0.04f);
        const float shine = Circle(x + 0.2f, y + 0.14f, 0.12f);
        return Subtract(Union({bulb, neck, lip}), shine);
    });
}

Engine::UI::SpritePtr Snout() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float disc = RoundBox(x, y, 0.82f, 0.6f, 0.4f);
        const float nostrils = std::min(RoundBox(x + 0.3f, y, 0.12f, 0.24f, 0.1f),
                                        RoundBox(x - 0.3f, y, 0.12f, 0.24f, 0.1f));
        // The nostrils become holes, so the snout needs only one tint.
        return Subtract(disc, nostrils);
    });
}

Engine::UI::SpritePtr Fuel() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        // A drop: a disc with a point on top.
        const float round = Circle(x, y + 0.22f, 0.5f);
        const float tip = Polygon(x, y, {{-0.47f, 0.04f}, {0.47f, 0.04f}, {0.0f, 0.86f}});
        // A slanted highlight, cut out of the drop's lower left.
        const float shine = Capsule(x, y, -0.24f, -0.1f, -0.1f, -0.42f, 0.07f);
        return Subtract(std::min(round, tip), shine);
    });
}

Engine::UI::SpritePtr Shell() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        // A rocket shell lying on the diagonal: body, pointed nose, two fins.
        const float c = 0.70710678f;
        // Turns the axes by 45 degrees: u runs toward the upper right and v across it, so the
        // parts can be laid out as if the shell were level. A rotation keeps distances, so edges
        // stay equally soft.
        const float u = (x + y) * c, v = (y - x) * c;
        const float body = Box(u + 0.1f, v, 0.46f, 0.2f);
        const float nose = Polygon(u, v, {{0.36f, -0.2f}, {0.82f, 0.0f}, {0.36f, 0.2f}});
        const float fins = Polygon(u, v, {{-0.56f, -0.42f}, {-0.3f, 0.0f}, {-0.56f, 0.42f}});
        return std::min({body, nose, fins});
    });
}

Engine::UI::SpritePtr Palette() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        // Scaling the coordinates squashes the circle into an ellipse about 0.84 wide and 0.69
        // high from its centre (0.76 / 0.9 and 0.76 / 1.1). The distance is then only approximate,
        // which is enough for the edge.
        const float board = Circle(x * 0.9f, y * 1.1f, 0.76f);
        const float thumb = Circle(x + 0.3f, y + 0.34f, 0.16f);
        float paint = 1e9f;
        for (auto [px, py] :
             {std::pair{-0.36f, 0.2f}, {-0.06f, 0.44f}, {0.3f, 0.32f}, {-0.38f, -0.22f}})
            paint = std::min(paint, Circle(x - px, y - py, 0.12f));
        return Subtract(board, std::min(thumb, paint));
    });
}

Engine::UI::SpritePtr Shield() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float top = RoundBox(x, y - 0.3f, 0.66f, 0.5f, 0.12f);
        const float point =
            Polygon(x, y, {{-0.66f, 0.0f}, {0.0f, -0.9f}, {0.66f, 0.0f}, {0.0f, 0.2f}});
        // Runs the shield's full height, from -0.9 to past the top at 0.8, and so splits it into
        // two halves.
        const float stripe = Box(x, y, 0.09f, 0.9f);
        return Subtract(std::min(top, point), stripe);
    });
}

Engine::UI::SpritePtr Hammer() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float c = 0.70710678f;
        // Here v runs along the upper-right diagonal and u across it. The haft spans v from -0.84
        // to 0.48, ending inside the head, which starts at 0.28.
        const float u = (x - y) * c, v = (x + y) * c;
        const float haft = RoundBox(u, v + 0.18f, 0.11f, 0.66f, 0.08f);
        const float head = RoundBox(u, v - 0.5f, 0.5f, 0.22f, 0.06f);
        return std::min(haft, head);
    });
}

Engine::UI::SpritePtr Helmet() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        // The second term keeps only what lies above y = -0.12, leaving half a disc.
        const float dome = std::max(Circle(x, y + 0.12f, 0.66f), -(y + 0.12f));
        const float brim = RoundBox(x, y + 0.2f, 0.86f, 0.1f, 0.06f);
        const float crest = Box(x, y - 0.3f, 0.08f, 0.42f);
        // The crest is a slot cut through the dome. Limiting it to y above -0.02 stops it short of
        // the brim, whose top is at -0.1.
        return Subtract(std::min(dome, brim), std::max(crest, -(y + 0.02f)));
    });
}

Engine::UI::SpritePtr Gift() {
    static Engine::UI::SpritePtr s;
    return Cached(s, [](float x, float y) {
        const float box = RoundBox(x, y + 0.3f, 0.66f, 0.5f, 0.06f);
        const float lid = RoundBox(x, y - 0.16f, 0.76f, 0.12f, 0.04f);
        const float gaps = std::min(Box(x, y + 0.3f, 0.9f, 0.035f) + 0.0f, 1e9f);
        const float ribbon = Box(x, y, 0.1f, 0.82f);
        const float bowL = std::fabs(Circle(x + 0.26f, y - 0.46f, 0.2f)) - 0.07f;
        const float bowR = std::fabs(Circle(x - 0.26f, y - 0.46f, 0.2f)) - 0.07f;
        const float body = Subtract(std::min(box, lid), std::min(ribbon, gaps));
        // The bows join after the ribbon is cut out; joined earlier, they would lose their inner
        // parts to it. Each is a ring kept only above y = 0.3, just over the lid's top at 0.28.
        return std::min({body, std::max(bowL, -(y - 0.3f)), std::max(bowR, -(y - 0.3f))});
    });
}

}  // namespace Content::UiSprites
