#pragma once
// Sound of the city population: volume and then pitch drawn from 0.8 to 1.2 per play, so that
// repeats do not drone. Silent when the scene has no sound controller.
#include <string>
#include <vector>

namespace Quorvale::Game {

class PopulationSound {
public:
    static void Play(const std::string& name);
    // One entry drawn uniformly; nothing for an empty list.
    static void PlayAny(const std::vector<std::string>& names);
};

}  // namespace Quorvale::Game
