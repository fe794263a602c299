#pragma once
// Coarse closed hulls of the primitive colliders, for the navigation mesh and tests.
#include <vector>

#include "engine/core/Math.h"

namespace Engine::ShapeMesh {

void Box(const Vector3& halfExtents, std::vector<Vector3>& vertices, std::vector<int>& indices);
// A sphere-like hull along Y: two caps of `radius` whose centres are `cylinder` apart (0 gives
// a sphere). `axis` 0/1/2 turns the Y axis to X/Y/Z.
void Capsule(float radius, float cylinder, int axis, std::vector<Vector3>& vertices,
             std::vector<int>& indices);
// Makes every triangle of a convex hull around the origin face outwards.
void FaceOutwards(const std::vector<Vector3>& vertices, std::vector<int>& indices,
                  std::size_t firstIndex);

}  // namespace Engine::ShapeMesh
