#pragma once
// Base of every pickup: pays out once when a player collider enters its trigger, then gives
// itself back to the spawner that placed it. The kinds add only their effect.
#include "engine/core/Engine.h"

namespace Quorvale::Game {

class ItemController;

class InterractibleItem : public Engine::Component {
public:
    static constexpr const char* TAG = "Player";

    // The spawner that owns this pickup; written each time it places the pickup.
    Engine::Ref<ItemController> itemController;

    // Each hand-out by the pool puts the pickup back to waiting.
    void OnEnable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    bool Used() const { return used; }

protected:
    // The kind's effect.
    virtual void Interract() = 0;
    // Logs once per pickup that it was placed without a spawner.
    void WarnNoController(const char* what);

private:
    void ReturnToPool();

    bool used = false;
    bool warned_ = false;
};

}  // namespace Quorvale::Game
