#pragma once
// A fixed pickup place: keeps one pickup of its kind there through the item spawner, placed
// again a while after it was taken or recalled.
#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "game/Game/Pickups/ItemController.h"

namespace Content::Pickups {

class PickupSpot : public Engine::Component {
public:
    Engine::Ref<Quorvale::Game::ItemController> items;
    std::string key;
    float respawnSeconds = 8.0f;

    void Start() override { StartCoroutine(Keep()); }

    Engine::GameObject* Current() const { return current_.get(); }

private:
    bool Present() const {
        Engine::GameObject* go = current_.get();
        Quorvale::Game::ItemController* owner = items.get();
        if (!go || !go->activeInHierarchy() || !owner)
            return false;
        return std::any_of(
            owner->spawnedObjects.begin(), owner->spawnedObjects.end(),
            [go](const Engine::Ref<Engine::GameObject>& r) { return r.raw() == go; });
    }
    Engine::Routine Keep() {
        co_await Engine::NextFrame();  // after the spawner's own first frame
        while (true) {
            if (Quorvale::Game::ItemController* owner = items.get())
                current_ = owner->Place(key, transform()->position());
            while (Present())
                co_await Engine::WaitSeconds(kPollSeconds);
            co_await Engine::WaitSeconds(respawnSeconds);
        }
    }

    static constexpr float kPollSeconds = 0.25f;
    Engine::Ref<Engine::GameObject> current_;
};

}  // namespace Content::Pickups
