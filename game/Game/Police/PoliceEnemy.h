#pragma once
// A police officer on foot: runs at the player within its pursuit range, stops within its
// attack range and shoots. The shot lands 0.2 s after a shooting animation state starts (the
// state's ShootEffect calls ShootEffects), with a muzzle flash and a gunshot. Out of range
// it stands and waits. It takes the player as its target once in the life of its scene
// object; later hand-outs start without a target until something hits it.
#include <string>

#include "game/Game/IDamagable.h"
#include "game/Game/Police/PoliceObject.h"
#include "game/Game/Population/StreetFighter.h"

namespace Quorvale::Game {

class PoliceEnemy : public PoliceObject, public IDamagable, public StreetFighter {
public:
    static constexpr float kFlashSeconds = 0.2f;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Called when a shooting animation state is entered; shoots only while attacking.
    void ShootEffects();

    void GetHit(IDamagable* damager, float dmg) override;
    Engine::Vector3 Position() const override { return transform()->position(); }
    bool IsDead() const override { return currHealth <= 0; }

    bool SetUpDone() const { return setUpDone_; }
    int ShotsFired() const { return shotsFired_; }

    // Designer-set.
    Engine::Ref<Engine::GameObject> shootLight;
    std::string shootSound;
    float attackTime = 1.5f;
    float speed = 0;

private:
    void SetState(State newState);
    void Attack(float dmg);
    void HideFlash();
    Engine::Routine DisableGunFlash();
    Engine::Routine Attacking();
    Engine::Routine Death();
    Engine::Routine PlaySound();

    static constexpr float kStrikeSoundDelay = 0.8f;

    // The pool runs Start on every hand-out; the first-frame set-up belongs to the object.
    bool setUpDone_ = false;
    int shotsFired_ = 0;
};

}  // namespace Quorvale::Game
