#pragma once
// The bazooka the pig carries for a limited time: shows the weapon, a fire button and a
// countdown while available, and fires one pooled rocket per press with a 1 s recharge.
#include "engine/core/Engine.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Quorvale::Game {

class Bazooka : public Engine::Component {
public:
    static constexpr const char* kBulletPool = "BazookaBullet";
    static constexpr float kRechargeSeconds = 1.0f;

    void Start() override;
    void OnDestroy() override;

    void Enable(bool active);
    void Enable() { Enable(true); }
    void Fire();

    // Designer-set.
    Engine::Ref<Engine::GameObject> bazookaGameObj;
    Engine::Ref<Engine::UI::Button> bazookaButton;
    Engine::Ref<Engine::Transform> muzzle;
    float force = 0;  // kept with the weapon; the rocket has its own
    float timeBazookaEnabled = 30;
    Engine::Ref<Engine::UI::Text> bazookaTimerText;

    bool bazookaState = false;
    bool bazookaBlock = false;

private:
    Engine::Routine CountdownBazooka();
    Engine::Routine RechargeBazooka();
    bool subscribed_ = false;
};

}  // namespace Quorvale::Game
