/*
 * Turns the JSON text of a district into a checked DistrictData and answers small lookups on it.
 * Load reads the file and hands its text to Parse, which reads sizes first, then water, streets,
 * looks, and last the entries placed on the ground, because each stage is checked against values
 * from earlier ones. Only unreadable text, a root that is not an object, or too few streets make
 * parsing fail. Bad optional entries are dropped or leave the default in place, mostly with a
 * warning that carries the district's name. Available lists names that Load accepts.
 */
#include "content/City/DistrictData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/City/PropKinds.h"
#include "content/Pickups/Pickups.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Content::City {

using nlohmann::json;

namespace {

constexpr float kMinBlockDepth = 12;  // metres between road edges; narrower blocks are dropped

bool Finite(float v) {
    return std::isfinite(v);
}

// A number field within [lo, hi]; keeps `out` and logs when present but unusable.
void ReadNumber(const json& j, const char* key, float lo, float hi, float& out,
                const std::string& who) {
    // A missing key is normal and stays silent, so the caller's default in `out` stands.
    if (!j.contains(key))
        return;
    const json& v = j[key];
    // The type test comes first because get<float> throws on a value that is not a number. Both
    // bounds are inclusive: a roadWidth of exactly 5 or 20 passes.
    if (!v.is_number() || !Finite(v.get<float>()) || v.get<float>() < lo || v.get<float>() > hi) {
        Engine::Log::Warning(who + ": '" + key + "' must be a number from " + std::to_string(lo) +
                             " to " + std::to_string(hi) + "; keeping " + std::to_string(out));
        return;
    }
    out = v.get<float>();
}

// Reads a two-element array as a ground point. The second element is the world z but lands in
// `out.y`, so callers that use the result as a position must read y as z.
bool ReadXZ(const json& j, Engine::Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return Finite(out.x) && Finite(out.y);
}

// Succeeds without touching `out` when there is no yaw, so the spec's default angle stays. It
// fails only for a yaw that is present but unusable, and callers then drop the whole entry, unlike
// ReadNumber, which falls back to the default.
bool ReadYaw(const json& j, float& out) {
    if (!j.contains("yaw"))
        return true;
    if (!j["yaw"].is_number() || !Finite(j["yaw"].get<float>()))
        return false;
    out = j["yaw"].get<float>();
    return true;
}

// The match is exact and lower case. Any other word gives nullopt, which Parse treats as no water
// at all.
std::optional<Side> SideFromName(const std::string& s) {
    if (s == "north")
        return Side::North;
    if (s == "south")
        return Side::South;
    if (s == "east")
        return Side::East;
    if (s == "west")
        return Side::West;
    return std::nullopt;
}

std::optional<BlockKind> BlockKindFromName(const std::string& s) {
    if (s == "buildings")
        return BlockKind::Buildings;
    if (s == "park")
        return BlockKind::Park;
    if (s == "plaza")
        return BlockKind::Plaza;
    if (s == "yard")
        return BlockKind::Yard;
    if (s == "lot")
        return BlockKind::Lot;
    return std::nullopt;
}

// Street centre lines: numbers inside the district, ascending, far enough apart to leave a
// block between them; the rest is logged and dropped.
std::vector<float> ReadStreets(const json& j, const char* axis, const DistrictData& d,
                               const std::string& who) {
    std::vector<float> raw;
    if (j.is_array())
        for (const json& v : j) {
            if (v.is_number() && Finite(v.get<float>()))
                raw.push_back(v.get<float>());
            else
                Engine::Log::Warning(who + ": street along " + axis + " '" + v.dump() +
                                     "' is not a number; skipped");
        }
    // The spacing test below looks only at the last street kept, which is enough only in ascending
    // order.
    std::sort(raw.begin(), raw.end());
    // The outermost centre line that still leaves room for half the road and one sidewalk. With a
    // half size of 100, a road of 10 and a sidewalk of 3, streets from -92 to 92 are kept.
    const float edge = d.half() - d.roadWidth * 0.5f - d.sidewalkWidth;
    // Centre lines are compared, and half a road lies on each side of the block, so one full road
    // width is added to the block depth.
    const float gap = d.roadWidth + kMinBlockDepth;
    std::vector<float> out;
    for (float v : raw) {
        if (std::fabs(v) > edge) {
            Engine::Log::Warning(who + ": street at " + axis + " = " + std::to_string(v) +
                                 " leaves the district; skipped");
            continue;
        }
        // Distance is measured from the last street kept, not the last one read. With a gap of 22,
        // streets at 0, 15 and 30 become 0 and 30: 15 is dropped and 30 is then compared with 0.
        if (!out.empty() && v - out.back() < gap) {
            Engine::Log::Warning(who + ": street at " + axis + " = " + std::to_string(v) +
                                 " is too close to the one before; skipped");
            continue;
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace

// Accepts exactly '#' and six hex digits of either case, and leaves `out` untouched on failure.
// Each digit shifts the value by four bits, so "#ff8000" becomes 0xff8000 and gives red 1, green
// 128/255 and blue 0.
bool ParseHexColor(const std::string& text, Engine::Color& out) {
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        v <<= 4;
        if (c >= '0' && c <= '9')
            v |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v |= static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
    }
    out = Engine::Color(static_cast<float>((v >> 16) & 0xff) / 255.0f,
                        static_cast<float>((v >> 8) & 0xff) / 255.0f,
                        static_cast<float>(v & 0xff) / 255.0f);
    return true;
}

// Parse skips landmarks whose kind is not listed here, so a new kind must be added before a
// district file can use it.
bool IsKnownLandmark(const std::string& kind) {
    return kind == "clockTower" || kind == "waterTower" || kind == "crane";
}

// Blocks without an entry count as buildings, so a file lists only the exceptions. If a block is
// listed twice, the first entry wins.
BlockKind DistrictData::KindOf(int ix, int iz) const {
    for (const BlockSpec& b : blocks)
        if (b.ix == ix && b.iz == iz)
            return b.kind;
    return BlockKind::Buildings;
}

// Gives min x, min z, max x, max z between the road edges; the sidewalk width is not taken off.
// Streets at 0 and 40 with a road of 10 give 5 to 35. Both indices need a following street, so ix
// + 1 must be a valid index into streetsX, and likewise iz + 1 into streetsZ.
Engine::Vector4 DistrictData::BlockRect(int ix, int iz) const {
    const float r = roadWidth * 0.5f;
    return {streetsX[static_cast<std::size_t>(ix)] + r, streetsZ[static_cast<std::size_t>(iz)] + r,
            streetsX[static_cast<std::size_t>(ix) + 1] - r,
            streetsZ[static_cast<std::size_t>(iz) + 1] - r};
}

std::optional<DistrictData> DistrictData::Parse(const std::string& text, std::string& error) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
    // turns into an error text.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the district file is not a JSON object";
        return std::nullopt;
    }
    DistrictData d;
    d.name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                         : std::string("district");
    const std::string who = "District '" + d.name + "'";
    // These sizes must be read before the water and the streets, whose limits are computed from
    // them.
    ReadNumber(j, "size", 60, 2000, d.size, who);
    ReadNumber(j, "roadWidth", 5, 20, d.roadWidth, who);
    ReadNumber(j, "sidewalkWidth", 1.5f, 8, d.sidewalkWidth, who);
    ReadNumber(j, "laneSpacing", 1, 10, d.laneSpacing, who);
    ReadNumber(j, "sidewalkSpacing", 1, 10, d.sidewalkSpacing, who);
    ReadNumber(j, "propSpacing", 3, 50, d.propSpacing, who);
    // Only a non-negative whole number is taken; anything else keeps the default seed without a
    // warning.
    if (j.contains("seed") && j["seed"].is_number_unsigned())
        d.seed = j["seed"].get<unsigned>();

    if (j.contains("water")) {
        const json& w = j["water"];
        std::optional<Side> side = w.is_object() && w.contains("side") && w["side"].is_string()
                                       ? SideFromName(w["side"].get<std::string>())
                                       : std::nullopt;
        // NaN marks a quay that was never given, so the single Finite test below rejects both a
        // missing and an unusable value.
        float quay = std::nanf("");
        if (w.is_object() && w.contains("quay") && w["quay"].is_number())
            quay = w["quay"].get<float>();
        if (!side || !Finite(quay) || std::fabs(quay) > d.half() - 2)
            Engine::Log::Warning(who +
                                 ": the water needs a side (north, south, east, west) and "
                                 "a quay inside the district; no water");
        else
            d.water = WaterSpec{*side, quay};
    }

    d.streetsX = ReadStreets(j.value("streetsX", json::array()), "x", d, who);
    d.streetsZ = ReadStreets(j.value("streetsZ", json::array()), "z", d, who);
    // Streets in the water are dropped.
    if (d.water) {
        // Tells whether a street at `v`, with its road half and sidewalk, reaches past the quay.
        // Water lies beyond the quay towards +z for north, -z for south, +x for east and -x for
        // west. Only streets parallel to the quay are tested; those running towards it stay. With
        // a north quay at 80 and a reach of 8, a street at z = 75 goes and one at 72 stays.
        auto wet = [&](float v, bool alongX) {
            const WaterSpec& w = *d.water;
            const float reach = d.roadWidth * 0.5f + d.sidewalkWidth;
            if (alongX && w.side == Side::North)
                return v + reach > w.quay;
            if (alongX && w.side == Side::South)
                return v - reach < w.quay;
            if (!alongX && w.side == Side::East)
                return v + reach > w.quay;
            if (!alongX && w.side == Side::West)
                return v - reach < w.quay;
            return false;
        };
        for (auto* list : {&d.streetsX, &d.streetsZ}) {
            const bool alongX = list == &d.streetsZ;  // streetsZ run along x
            const auto n = list->size();
            list->erase(
                std::remove_if(list->begin(), list->end(), [&](float v) { return wet(v, alongX); }),
                list->end());
            if (list->size() != n)
                Engine::Log::Warning(who + ": " + std::to_string(n - list->size()) +
                                     " street(s) lie in the water; skipped");
        }
    }
    // A block lies between two neighbouring streets, so a single street on an axis would leave no
    // block. The count is taken after all the dropping above.
    if (d.streetsX.size() < 2 || d.streetsZ.size() < 2) {
        error = who + " needs at least two usable streets along each axis";
        return std::nullopt;
    }

    for (const json& c : j.value("palette", json::array())) {
        Engine::Color col;
        if (c.is_string() && ParseHexColor(c.get<std::string>(), col))
            d.palette.push_back(col);
        else
            Engine::Log::Warning(who + ": palette entry " + c.dump() +
                                 " is not a #rrggbb colour; skipped");
    }
    // Guarantees at least one colour, so users of the palette can pick from it without an empty
    // check.
    if (d.palette.empty())
        d.palette.push_back(Engine::Color(0.91f, 0.66f, 0.49f));

    if (j.contains("buildings") && j["buildings"].is_object()) {
        const json& b = j["buildings"];
        BuildingRules& r = d.buildings;
        ReadNumber(b, "minHeight", 3, 200, r.minHeight, who);
        ReadNumber(b, "maxHeight", 3, 200, r.maxHeight, who);
        ReadNumber(b, "minWidth", 4, 100, r.minWidth, who);
        ReadNumber(b, "maxWidth", 4, 100, r.maxWidth, who);
        ReadNumber(b, "storey", 2.5f, 6, r.storey, who);
        // Reversed limits are swapped rather than refused: a minimum of 40 with a maximum of 10
        // becomes 10 to 40. This also covers a file that sets one limit beyond the default of the
        // other.
        if (r.maxHeight < r.minHeight)
            std::swap(r.maxHeight, r.minHeight);
        if (r.maxWidth < r.minWidth)
            std::swap(r.maxWidth, r.minWidth);
    }

    for (const json& s : j.value("sidewalkProps", json::array())) {
        if (s.is_string() && FindPropKind(s.get<std::string>()))
            d.sidewalkProps.push_back(s.get<std::string>());
        else
            Engine::Log::Warning(who + ": sidewalk prop " + s.dump() + " is unknown; skipped");
    }

    for (const json& b : j.value("blocks", json::array())) {
        Engine::Vector2 at;
        const bool placed = b.is_object() && b.contains("block") && ReadXZ(b["block"], at);
        const auto kind = b.is_object() && b.contains("kind") && b["kind"].is_string()
                              ? BlockKindFromName(b["kind"].get<std::string>())
                              : std::nullopt;
        const int ix = static_cast<int>(at.x), iz = static_cast<int>(at.y);
        // Indices refer to the streets that survived the checks above, so a dropped street shifts
        // the numbering. Converting back to float catches fractions: 1.5 truncates to 1 and no
        // longer matches, and -0.5 truncates to 0, passes the sign test, but fails here.
        if (!placed || !kind || ix < 0 || iz < 0 || ix >= d.blocksX() || iz >= d.blocksZ() ||
            static_cast<float>(ix) != at.x || static_cast<float>(iz) != at.y) {
            Engine::Log::Warning(who + ": block entry " + b.dump() +
                                 " names no block of the grid or no known kind; skipped");
            continue;
        }
        d.blocks.push_back({ix, iz, *kind});
    }

    const float h = d.half();
    // Keeps placed things at least one metre inside the district's border, on both axes.
    auto inside = [h](const Engine::Vector2& p) {
        return std::fabs(p.x) <= h - 1 && std::fabs(p.y) <= h - 1;
    };
    for (const json& l : j.value("landmarks", json::array())) {
        LandmarkSpec landmark;
        // The order of these tests matters: indexing a const JSON object by a missing key is
        // undefined, so each contains() guards the access after it, and inside() needs the point
        // that ReadXZ has filled.
        const bool ok = l.is_object() && l.contains("kind") && l["kind"].is_string() &&
                        IsKnownLandmark(l["kind"].get<std::string>()) && l.contains("at") &&
                        ReadXZ(l["at"], landmark.at) && ReadYaw(l, landmark.yaw) &&
                        inside(landmark.at);
        if (!ok) {
            Engine::Log::Warning(who + ": landmark " + l.dump() + " is unusable; skipped");
            continue;
        }
        landmark.kind = l["kind"].get<std::string>();
        d.landmarks.push_back(landmark);
    }
    for (const json& p : j.value("props", json::array())) {
        PropSpec prop;
        const bool ok = p.is_object() && p.contains("kind") && p["kind"].is_string() &&
                        FindPropKind(p["kind"].get<std::string>()) && p.contains("at") &&
                        ReadXZ(p["at"], prop.at) && ReadYaw(p, prop.yaw) && inside(prop.at);
        if (!ok) {
            Engine::Log::Warning(who + ": prop " + p.dump() + " is unusable; skipped");
            continue;
        }
        prop.kind = p["kind"].get<std::string>();
        d.props.push_back(prop);
    }
    for (const json& p : j.value("pickupSpots", json::array())) {
        PickupSpotSpec spot;
        // PickupPoolOf serves as the test for a known kind here; the spot stores the kind's name,
        // not the pool.
        const bool ok = p.is_object() && p.contains("kind") && p["kind"].is_string() &&
                        PickupPoolOf(p["kind"].get<std::string>()) && p.contains("at") &&
                        ReadXZ(p["at"], spot.at) && inside(spot.at);
        if (!ok) {
            Engine::Log::Warning(who + ": pickup spot " + p.dump() + " is unusable; skipped");
            continue;
        }
        spot.kind = p["kind"].get<std::string>();
        d.pickupSpots.push_back(spot);
    }
    for (const json& s : j.value("startPoints", json::array())) {
        StartPointSpec start;
        const bool ok = s.is_object() && s.contains("at") && ReadXZ(s["at"], start.at) &&
                        ReadYaw(s, start.yaw) && inside(start.at);
        if (!ok) {
            Engine::Log::Warning(who + ": start point " + s.dump() + " is unusable; skipped");
            continue;
        }
        // Unnamed points are numbered by how many were kept so far, so skipped entries use up no
        // number. If the second of three unnamed entries is unusable, the third becomes Start1.
        start.name = s.contains("name") && s["name"].is_string()
                         ? s["name"].get<std::string>()
                         : "Start" + std::to_string(d.startPoints.size());
        d.startPoints.push_back(start);
    }
    return d;
}

// Maps the kind written in a district file to the pickup's own constant. Null means an unknown
// kind, so callers must test the result before using it as text.
const char* PickupPoolOf(const std::string& kind) {
    if (kind == "coin")
        return Pickups::kCoin;
    if (kind == "health")
        return Pickups::kHealthPack;
    if (kind == "jetpack")
        return Pickups::kJetPack;
    if (kind == "bazooka")
        return Pickups::kBazooka;
    return nullptr;
}

// The name is the file's stem, without folder or extension. `error` is set here when the file
// cannot be read, and otherwise by Parse.
std::optional<DistrictData> DistrictData::Load(const std::string& name, std::string& error) {
    const std::string path = "City/districts/" + name + ".json";
    const std::optional<std::string> text = Engine::Resources::LoadText(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return Parse(*text, error);
}

std::vector<std::string> DistrictData::Available() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    // Passing an error code keeps a missing folder from throwing when it is opened; the loop then
    // has nothing to visit and the list is empty.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Engine::Resources::FullPath("City/districts"), ec))
        if (e.path().extension() == ".json")
            names.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting gives the same list on each platform.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Content::City
