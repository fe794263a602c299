#pragma once
// The game scenes the catalogue names, as plain yards until the districts are built: the
// pig, stand-in walkers, cars and coins, street lamps, and the level kit. "city" and
// "harbor" register only when no district did; "tutorial" is the training yard.
#include <string>

namespace Engine {
class Scene;
}

namespace Content::Levels {

inline constexpr const char* kTutorialScene = "tutorial";
void BuildStandInDistrict(Engine::Scene& scene, const std::string& name);

}  // namespace Content::Levels
