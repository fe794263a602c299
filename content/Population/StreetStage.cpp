/*
 * Runs one coroutine that stages a scene around the pig after a short delay. It takes a thug or a
 * taxi from the pool, places it in front of the pig and sets off the fight or the wreck. If the
 * pig, the pool or the pooled object is missing, it ends quietly and the street carries on
 * unstaged.
 */
#include "content/Population/StreetStage.h"

#include "content/Population/PopulationNames.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Population/Car.h"
#include "game/Game/Population/Enemy.h"
#include "game/Game/Population/TrafficController.h"

namespace Content::Population {

using namespace Engine;
using namespace Quorvale::Game;

void StreetStage::Start() {
    StartCoroutine(Stage());
}

Routine StreetStage::Stage() {
    co_await WaitSeconds(after);
    Character* pig = FindObjectOfType<Character>();
    ObjectPoolManager* pool = ObjectPoolManager::Instance();
    if (!pig || !pool)
        co_return;
    const Vector3 at = pig->transform()->position();
    const Vector3 ahead = pig->transform()->forward();
    if (moment == Moment::Fight) {
        GameObject* go = pool->Acquire(kThug, at + ahead * 1.6f, Quaternion(1, 0, 0, 0));
        if (!go)
            co_return;
        if (auto* agent = go->GetComponent<NavMeshAgent>())
            agent->Warp(at + ahead * 1.6f);
        if (auto* thug = go->GetComponent<Enemy>())
            thug->SetTarget(pig);
        pig->SetAttack(true);
        co_return;
    }
    const Vector3 side = pig->transform()->right();
    // Facing the pig's right, the taxi stands broadside across its path.
    GameObject* go = pool->Acquire(kTaxi, at + ahead * 2.8f, LookRotation(side));
    if (!go)
        co_return;
    auto* car = go->GetComponent<Car>();
    if (!car)
        co_return;
    // Keeps the taxi in front of the pig during the wait before the blow.
    car->speed = 0;
    car->controller = FindObjectOfType<TrafficController>();
    co_await WaitSeconds(0.1f);
    car->GetHit(pig, 10);
}

}  // namespace Content::Population
