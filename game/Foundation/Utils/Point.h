#pragma once
// A node of a two-way chain of waypoints that cars and walkers follow.
#include "engine/core/Engine.h"

namespace Quorvale::Utils {

class Point : public Engine::Component {
public:
    Engine::Ref<Point> nextPoint;
    Engine::Ref<Point> previousPoint;
};

}  // namespace Quorvale::Utils
