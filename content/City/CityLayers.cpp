/*
 * Gives layers 10 to 16 their names once Pig::RegisterLayers has run; the player and rocket layers
 * take their numbers from Pig and are not named here.
 */
#include "content/City/CityLayers.h"

#include "engine/core/GameObject.h"

namespace Content::City {

void RegisterCityLayers() {
    Pig::RegisterLayers();
    using Engine::GameObject;
    GameObject::SetLayerName(kGroundLayer, "Ground");
    GameObject::SetLayerName(kObstacleLayer, "Obstacle");
    GameObject::SetLayerName(kPropLayer, "Prop");
    GameObject::SetLayerName(kCarLayer, "Car");
    GameObject::SetLayerName(kWalkerLayer, "Walker");
    GameObject::SetLayerName(kPickupLayer, "Pickup");
    GameObject::SetLayerName(kWaterLayer, "Water");
}

}  // namespace Content::City
