#pragma once
// The four pickups (coin, health pack, jetpack, bazooka) as pooled templates, and the item
// spawner that places them around the player. A scene builder calls AddPickupPools on its
// pool library, then AddItemSpawner once the pig and the floating-text controller exist;
// fixed pickup places (an arena pad, a rooftop reward) use AddPickupSpot.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"

namespace Hushwell {
class PoolLibrary;
}
namespace Quorvale::Game {
class Character;
class ItemController;
class PopupController;
}  // namespace Quorvale::Game

namespace Content::Pickups {

// Pool keys (also the template names).
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kHealthPack = "HealthPack";
inline constexpr const char* kJetPack = "JetPack";
inline constexpr const char* kBazooka = "BazookaPickup";

// Colours of the pickups.
inline constexpr Engine::Color kCoinGold{1.0f, 0.824f, 0.122f};  // #ffd21f
inline constexpr Engine::Color kHealthRed{0.91f, 0.22f, 0.31f};  // #e8384f
inline constexpr Engine::Color kMetal{0.48f, 0.54f, 0.66f};      // the pig's metal
inline constexpr Engine::Color kMetalDark{0.20f, 0.22f, 0.30f};
inline constexpr Engine::Color kAccentOrange{1.0f, 0.55f, 0.10f};

// Spawner tuning; the defaults suit a city district around the pig.
struct SpawnerTuning {
    // Kinds drawn with equal chance: list a key several times to make it more common.
    std::vector<std::string> kinds{kCoin, kCoin,       kCoin,       kCoin,    kCoin,
                                   kCoin, kHealthPack, kHealthPack, kJetPack, kBazooka};
    int maxCount = 14;
    float spawnTime = 1.5f;
    float spawnMinRadius = 6.0f;
    float spawnMaxRadius = 28.0f;
    float spawnDestroyRadius = 60.0f;
};

// Pool sizes; together they cover maxCount plus the spots.
struct PoolSizes {
    int coins = 24;
    int healthPacks = 6;
    int jetPacks = 4;
    int bazookas = 4;
};

// Registers the four templates (done by the content registration; safe to call again).
void RegisterTemplates();
// Adds the four pools to a pool library (before the pool manager starts).
void AddPickupPools(Hushwell::PoolLibrary& library, const PoolSizes& sizes = {});
// An object "ItemController" in `scene` spawning around `pig`; `groundMask` holds only the
// layers pickups may stand on. Hand the result to GameState::itemController.
Quorvale::Game::ItemController* AddItemSpawner(Engine::Scene& scene, Quorvale::Game::Character& pig,
                                               Quorvale::Game::PopupController* popup,
                                               Engine::LayerMask groundMask,
                                               const SpawnerTuning& tuning = {});
// A fixed place that keeps one pickup of `key` through `items`: placed on the spot's first
// frame and again `respawnSeconds` after it was taken (or recalled).
Engine::GameObject* AddPickupSpot(Engine::Scene& scene, Quorvale::Game::ItemController& items,
                                  const std::string& key, const Engine::Vector3& at,
                                  float respawnSeconds = 8.0f);

}  // namespace Content::Pickups
