#pragma once
// Low-poly traffic cars from rounded boxes and cylinders, each kind with its own outline:
// a sedan, a boxy van, a taxi with its roof sign and a pickup with an open bed. The root
// stands on the ground (y = 0) and faces +Z.
#include "engine/core/Engine.h"

namespace Content::Population {

enum class CarKind { Sedan, Van, Taxi, Truck };

struct CarShape {
    Engine::Vector3 size;  // outer box: width, height, length
    float mass;
};
const CarShape& ShapeOf(CarKind kind);

// Adds the body mesh (and its wheels) as a child "Model" of root.
void BuildCar(Engine::GameObject& root, CarKind kind);

}  // namespace Content::Population
