#pragma once
// The level catalogue as designer data: Levels/Levels.json under the content folder, one
// entry per level in play order with its kind, scene, start messages, reward, day or night,
// the kind's goal and the level's start point in its scene.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Data/Levels/LevelData.h"

namespace Content::Levels {

struct StartPoint {
    Engine::Vector3 position{0};
    float yaw = 0;
};

struct Catalogue {
    std::shared_ptr<Quorvale::Data::Levels::LevelData> levels;
    std::vector<StartPoint> starts;  // by level index
    std::vector<std::string> kinds;  // the kind's name by level index
};

class LevelCatalogue {
public:
    static constexpr const char* kPath = "Levels/Levels.json";
    // The kinds a catalogue entry may name.
    static const std::vector<std::string>& Kinds();

    // The catalogue, or an empty one with a message in `error` when the file is missing or
    // an entry is invalid (unknown kind or field, no description, negative goal...).
    static Catalogue Load(std::string& error);
    static Catalogue Parse(const std::string& text, std::string& error);

    // The loaded catalogue (read once per run of the application).
    static const Catalogue& Shared();
};

}  // namespace Content::Levels
