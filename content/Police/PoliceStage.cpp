/*
 * Sets the wanted stars and puts a few pooled police units in front of the pig shortly after the
 * scene starts. Start launches a coroutine that waits one frame, looks up the controller and the
 * pig, and gives up if either is absent. The stars are set before the pool is fetched, so they
 * hold even when no unit can be placed.
 */
#include "content/Police/PoliceStage.h"

#include "content/Police/PoliceNames.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Police/PoliceController.h"
#include "game/Game/Police/PoliceObject.h"

namespace Content::Police {

using namespace Engine;
using namespace Quorvale::Game;

void PoliceStage::Start() {
    StartCoroutine(Stage());
}

Routine PoliceStage::Stage() {
    co_await NextFrame();
    auto* police = FindObjectOfType<PoliceController>();
    Character* pig = FindObjectOfType<Character>();
    if (!police || !pig)
        co_return;
    police->SetStars(stars);
    ObjectPoolManager* pool = nullptr;
    try {
        pool = ObjectPoolManager::Instance();
    } catch (const Hushwell::HushwellPoolException&) {
        co_return;  // logged by the pool
    }
    const Vector3 at = pig->transform()->position();
    const Vector3 ahead = pig->transform()->forward();
    const Vector3 side = pig->transform()->right();
    // These units come straight from the pool, so the controller link is set here by hand.
    auto place = [&](const char* name, const Vector3& p, const Quaternion& q) {
        GameObject* go = pool->Acquire(name, p, q);
        if (!go)
            return;
        if (auto* agent = go->GetComponent<NavMeshAgent>())
            agent->Warp(p);
        if (auto* unit = go->GetComponent<PoliceObject>())
            unit->controller = police;
    };
    // Cruisers stand 14 m and 21 m ahead, 6 m to the left, facing against the pig's heading.
    for (int i = 0; i < cruisers; ++i)
        place(kCruiser, at + ahead * (14.0f + 7.0f * static_cast<float>(i)) + side * -6.0f,
              LookRotation(-ahead));
    // Three officers form a diagonal: 9 m ahead and 3 m right, 11.5 and 0.5, then 14 m ahead and 2
    // m left.
    for (int i = 0; i < officers; ++i)
        place(kOfficer,
              at + ahead * (9.0f + 2.5f * static_cast<float>(i)) +
                  side * (3.0f - 2.5f * static_cast<float>(i)),
              LookRotation(-ahead));
}

}  // namespace Content::Police
