#pragma once
// An animation-state hook on the officers' shooting states: entering such a state asks the
// officer to shoot (it does only while attacking).
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "game/Game/Police/PoliceEnemy.h"

class ShootEffect : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&) override {
        if (auto* officer = animator.GetComponent<Quorvale::Game::PoliceEnemy>())
            officer->ShootEffects();
    }
};
