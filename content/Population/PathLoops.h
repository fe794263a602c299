#pragma once
// Builds closed chains of path points for fixtures: one Point per corner, linked forward
// (nextPoint) and, for sidewalks, backward (previousPoint), gathered into PathPointSpawner
// groups of consecutive points so that the spawner's nearest-group test picks a group near
// the probe.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/Foundation/Utils/PathPointSpawner.h"

namespace Content::Population {

// Points face their next point. `groupSize` points per group (the last group may be smaller);
// each group's object sits at the mean of its points.
std::vector<Quorvale::Utils::PathPointSpawner*> BuildLoop(Engine::Scene& s, const std::string& name,
                                                          const std::vector<Engine::Vector3>& at,
                                                          bool twoWay, int groupSize);
// A rectangle's outline through points at most `step` apart, clockwise seen from above when
// `clockwise`.
std::vector<Engine::Vector3> RectanglePath(float halfX, float halfZ, float step, bool clockwise,
                                           float y = 0);

}  // namespace Content::Population
