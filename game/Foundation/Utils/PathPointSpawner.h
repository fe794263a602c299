#pragma once
// A group of path points; the traffic spawner reads `objects` to find the nearest one.
#include <vector>

#include "engine/core/Engine.h"

namespace Quorvale::Utils {

class PathPointSpawner : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Transform>> objects;
    Engine::ObjectTemplate objectTemplate;
    int layerMask = 0;
};

}  // namespace Quorvale::Utils
