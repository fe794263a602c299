#pragma once
// A city district as designer data: a street grid, what stands on each block, landmarks,
// props, a water edge and the start points. DistrictData::Parse reads the JSON form
// (content/City/districts/<name>.json); entries that cannot be used are logged and skipped,
// and only a district without a usable street grid is refused.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Content::City {

enum class BlockKind { Buildings, Park, Plaza, Yard, Lot };

struct BlockSpec {
    int ix = 0, iz = 0;  // block between streets ix..ix+1 (along x) and iz..iz+1 (along z)
    BlockKind kind = BlockKind::Buildings;
};

struct LandmarkSpec {
    std::string kind;  // "clockTower", "waterTower", "crane"
    Engine::Vector2 at{0};
    float yaw = 0;
};

struct PropSpec {
    std::string kind;
    Engine::Vector2 at{0};
    float yaw = 0;
};

// A fixed place that keeps one pickup waiting, given again a while after it is taken.
struct PickupSpotSpec {
    std::string kind;  // "coin", "health", "jetpack", "bazooka"
    Engine::Vector2 at{0};
};

struct StartPointSpec {
    std::string name;
    Engine::Vector2 at{0};
    float yaw = 0;
};

enum class Side { North, South, East, West };

struct WaterSpec {
    Side side = Side::North;
    float quay = 0;  // x or z of the quay edge; the water lies beyond it, toward `side`
};

struct BuildingRules {
    float minHeight = 8, maxHeight = 24;
    float minWidth = 10, maxWidth = 20;
    float storey = 3.2f;
};

struct DistrictData {
    std::string name;
    float size = 300;  // side of the square district, centred on the origin
    float roadWidth = 8;
    float sidewalkWidth = 3;
    float laneSpacing = 4;      // metres between lane points
    float sidewalkSpacing = 5;  // metres between sidewalk points
    float propSpacing = 10;     // metres between props along a sidewalk
    unsigned seed = 1;
    std::vector<float> streetsX;  // centre lines of the streets running along z, ascending
    std::vector<float> streetsZ;  // centre lines of the streets running along x, ascending
    std::vector<std::string> sidewalkProps;  // kinds cycled along every block's kerb
    std::vector<Engine::Color> palette;      // wall colours
    BuildingRules buildings;
    std::vector<BlockSpec> blocks;  // blocks not listed hold buildings
    std::vector<LandmarkSpec> landmarks;
    std::vector<PropSpec> props;
    std::vector<PickupSpotSpec> pickupSpots;
    std::vector<StartPointSpec> startPoints;
    std::optional<WaterSpec> water;

    float half() const { return size * 0.5f; }
    int blocksX() const { return static_cast<int>(streetsX.size()) - 1; }
    int blocksZ() const { return static_cast<int>(streetsZ.size()) - 1; }
    BlockKind KindOf(int ix, int iz) const;
    // The block's rectangle between the road edges (its sidewalks included): min x, min z,
    // max x, max z.
    Engine::Vector4 BlockRect(int ix, int iz) const;

    // Null with the reason in `error` when the text is not JSON or has no usable street
    // grid; every other fault is logged with the district's name and the entry skipped.
    static std::optional<DistrictData> Parse(const std::string& text, std::string& error);
    // Reads City/districts/<name>.json below the content root.
    static std::optional<DistrictData> Load(const std::string& name, std::string& error);
    // The names of the district files found below the content root, sorted.
    static std::vector<std::string> Available();
};

// "#rrggbb" to a colour; false for anything else.
bool ParseHexColor(const std::string& text, Engine::Color& out);
bool IsKnownLandmark(const std::string& kind);
// The pickup pool of a spot's kind ("coin" -> "Coin", ...); null for an unknown kind.
const char* PickupPoolOf(const std::string& kind);

}  // namespace Content::City
