#pragma once
// Counts what a level run collected for the runner's summary: pickups by kind (as the
// spawner reports them) and the money at the start, so the money earned can be told.
#include <map>
#include <string>

#include "engine/core/Engine.h"

namespace Quorvale::Game {
class InterractibleItem;
class ItemController;
}  // namespace Quorvale::Game

namespace Content::LevelRun {

class LevelRunTally : public Engine::Component {
public:
    Engine::Ref<Quorvale::Game::ItemController> items;

    void Start() override;
    void OnDestroy() override;

    // "coin", "healthPack", "jetpack", "bazooka" -> number taken.
    const std::map<std::string, int>& Pickups() const { return pickups_; }
    int MoneyAtStart() const { return moneyAtStart_; }

private:
    void Collected(Quorvale::Game::InterractibleItem* item);
    Engine::Ref<Quorvale::Game::ItemController> subscribed_;
    std::map<std::string, int> pickups_;
    int moneyAtStart_ = 0;
};

}  // namespace Content::LevelRun
