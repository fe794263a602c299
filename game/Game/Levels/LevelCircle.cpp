#include "game/Game/Levels/LevelCircle.h"

#include "engine/physics/Collider.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelCircle::OnTriggerEnter(Engine::Collider& other) {
    const Engine::GameObject* go = other.gameObject();
    if (!go || go->tag().find(TAG) == std::string::npos)
        return;
    if (!gameObject()->activeInHierarchy())
        return;  // a second collider of the pig in the same step: the ring is already passed
    if (lastCircle) {
        if (Game::GameState* hub = Game::GameState::instance())
            hub->LevelFinished();
        else
            Engine::Log::Warning("LevelCircle '" + name() + "': no level-run hub to finish");
    }
    if (Engine::GameObject* next = nextCircle.get())
        next->SetActive(true);
    gameObject()->SetActive(false);
}

}  // namespace Quorvale::Data::Levels
