/*
 * Switches the weapon, its button and its timer text as one unit through Enable, which also starts
 * the countdown that later switches them off. Each accepted press blocks further ones, starts the
 * recharge and launches a rocket taken from the pool. Both timers are coroutines of this
 * component, so Enable cancels them together.
 */
#include "game/Game/Player/Bazooka.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Player/BazookaBullet.h"
#include "game/Game/Player/SecondsCountdown.h"

namespace Quorvale::Game {

void Bazooka::Start() {
    Enable(false);
    // The flag prevents a double subscription and tells OnDestroy whether there is one to remove.
    if (Engine::UI::Button* b = bazookaButton.get(); b && !subscribed_) {
        b->onClick.Subscribe(this, &Bazooka::Fire);
        subscribed_ = true;
    }
}

void Bazooka::OnDestroy() {
    if (Engine::UI::Button* b = bazookaButton.get(); b && subscribed_)
        b->onClick.Unsubscribe(this, &Bazooka::Fire);
    subscribed_ = false;
}

void Bazooka::Enable(bool active) {
    // Must be cleared here: StopAllCoroutines also ends a running recharge, which would otherwise
    // have lifted the block. Stopping the old countdown means that enabling again grants the full
    // time, not the remainder.
    bazookaBlock = false;
    StopAllCoroutines();
    bazookaState = active;
    if (Engine::GameObject* go = bazookaGameObj.get())
        go->SetActive(active);
    if (Engine::UI::Button* b = bazookaButton.get())
        b->gameObject()->SetActive(active);
    if (Engine::UI::Text* t = bazookaTimerText.get())
        t->gameObject()->SetActive(active);
    if (active)
        StartCoroutine(CountdownBazooka());
}

Engine::Routine Bazooka::CountdownBazooka() {
    co_await SecondsCountdown(timeBazookaEnabled, bazookaTimerText);
    Enable(false);
}

void Bazooka::Fire() {
    if (bazookaBlock)
        return;
    bazookaBlock = true;
    // The recharge runs even when no rocket could be taken, so a later press can try again.
    StartCoroutine(RechargeBazooka());
    // The muzzle, if set, gives the rocket's starting place and rotation; the flight direction
    // comes from this object's own forward.
    Engine::Transform* from = muzzle ? muzzle.get() : transform();
    Engine::GameObject* rocket = nullptr;
    try {
        rocket =
            ObjectPoolManager::Instance()->Acquire(kBulletPool, from->position(), from->rotation());
    } catch (const Hushwell::HushwellPoolException&) {
        return;  // logged by the pool
    }
    if (!rocket)
        return;  // exhausted pool under enforced pooling
    if (BazookaBullet* bullet = rocket->GetComponent<BazookaBullet>())
        bullet->Fire(transform()->forward());
    else
        Engine::Log::Warning("Bazooka: the pooled rocket has no BazookaBullet");
}

Engine::Routine Bazooka::RechargeBazooka() {
    co_await Engine::WaitSeconds(kRechargeSeconds);
    bazookaBlock = false;
}

}  // namespace Quorvale::Game
