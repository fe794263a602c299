#pragma once
// Names of the city population: pool names (which every pooled instance carries as its scene
// object name, and which kill objectives match by substring), template names and layers.
// No name contains another kind's name: see docs/NAMES.md before adding one.
namespace Content::Population {

// Pools and object names.
inline constexpr const char* kSedan = "Car_Sedan";
inline constexpr const char* kVan = "Car_Van";
inline constexpr const char* kTaxi = "Car_Taxi";
inline constexpr const char* kTruck = "Car_Truck";
inline constexpr const char* kCars[] = {kSedan, kVan, kTaxi, kTruck};

inline constexpr const char* kPedestrianA = "Pedestrian_A";
inline constexpr const char* kPedestrianB = "Pedestrian_B";
inline constexpr const char* kPedestrianC = "Pedestrian_C";
inline constexpr const char* kPedestrians[] = {kPedestrianA, kPedestrianB, kPedestrianC};
inline constexpr const char* kThug = "StreetThug";

inline constexpr const char* kWreckFx = "Fx_CarWreck";

// Scene objects (not pooled).
inline constexpr const char* kBossPrefix = "Boss_";  // Boss_City, Boss_Harbor, Boss_Street
inline constexpr const char* kCarTraffic = "Traffic_Cars";
inline constexpr const char* kWalkerTraffic = "Traffic_Walkers";

// Templates are the pool names under this folder ("Population/Car_Sedan").
inline constexpr const char* kTemplatePrefix = "Population/";
inline constexpr const char* kBossTemplate = "Population/Boss";

// Layers, the same as the districts': cars and walkers block spawn points; the ground layer
// holds only the ground (spawn probes), obstacles carve the navigation mesh.
inline constexpr int kGroundLayer = 10;
inline constexpr int kObstacleLayer = 11;
inline constexpr int kCarLayer = 13;
inline constexpr int kWalkerLayer = 14;

}  // namespace Content::Population
