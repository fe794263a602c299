#pragma once
// Models of the city's static pieces, built from primitives with the palette's colours:
// buildings (shop fronts with awnings, rows of windows, a roof edge), the landmarks (clock
// tower, water tower, harbour crane) and the container stacks of a yard.
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace Content::City {

namespace CityPalette {
inline constexpr Engine::Color Hex(unsigned v) {
    return Engine::Color(static_cast<float>((v >> 16) & 0xff) / 255.0f,
                         static_cast<float>((v >> 8) & 0xff) / 255.0f,
                         static_cast<float>(v & 0xff) / 255.0f);
}
inline constexpr Engine::Color kAsphalt = Hex(0x4a4f5a);
inline constexpr Engine::Color kLaneMark = Hex(0xf2f2e8);
inline constexpr Engine::Color kSidewalk = Hex(0xc9c3b6);
inline constexpr Engine::Color kKerb = Hex(0xa29c90);
inline constexpr Engine::Color kGrass = Hex(0x6fbf5a);
inline constexpr Engine::Color kParkPath = Hex(0xd9c79a);
inline constexpr Engine::Color kWater = Hex(0x3b8fd1);
inline constexpr Engine::Color kGlass = Hex(0x8fc3e8);
inline constexpr Engine::Color kConcrete = Hex(0xb3ada2);
// One step darker, for roofs and base storeys.
inline Engine::Color Darker(const Engine::Color& c, float f = 0.82f) {
    return Engine::Color(c.r * f, c.g * f, c.b * f, c.a);
}
}  // namespace CityPalette

struct BuildingShape {
    Engine::Vector2 center{0};  // x, z
    Engine::Vector2 size{10};   // along x, along z
    float height = 10;
    float storey = 3.2f;
    Engine::Color wall;
    Engine::Color awning;
};
// Appends a building standing on y = 0.
void AppendBuilding(Engine::Render::MeshBuilder& b, const BuildingShape& s);
// The same building with fewer triangles and the same outline, for low quality.
void AppendSimpleBuilding(Engine::Render::MeshBuilder& b, const BuildingShape& s);

// A solid part of a landmark, in its local frame (base at y = 0).
struct SolidBox {
    Engine::Vector3 center;
    Engine::Vector3 size;
};
struct LandmarkModel {
    Engine::Render::MeshPtr mesh;
    std::vector<SolidBox> solids;
    Engine::Vector2 footprint{0};  // half extents along local x and z, for keeping clear
};
// The model of a landmark kind ("clockTower", "waterTower", "crane"); shared per kind.
const LandmarkModel& Landmark(const std::string& kind);

// A stack of shipping containers (one to three high) of the given colour.
void AppendContainers(Engine::Render::MeshBuilder& b, const Engine::Vector3& base, float yawDeg,
                      int high, const Engine::Color& color);

}  // namespace Content::City
