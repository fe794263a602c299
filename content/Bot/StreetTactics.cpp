/*
 * Chooses one Move for the pig from the fighters, police cars, bosses, health packs and sidewalk
 * points now in the scene. Decide works down an ordered list of checks and returns at the first
 * that applies: a boss at close quarters, a boss to keep away from, the steps of a hurt pig, then
 * an attacker to answer. The Nearest searches hand back a position through `at`, the AwayFrom sums
 * a direction. CarInFront and CruiserInFront stand apart from Decide. Nothing is kept between
 * calls, so each answer rests on a fresh scan.
 */
#include "content/Bot/StreetTactics.h"

#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "game/Foundation/Utils/Point.h"
#include "game/Game/Pickups/HealthPackItem.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Police/PoliceEnemyCar.h"
#include "game/Game/Population/Car.h"
#include "game/Game/Population/EnemyBoss.h"
#include "game/Game/Population/StreetFighter.h"

namespace Content {
namespace {
using Quorvale::Game::IDamagable;

Engine::Vector3 Flat(Engine::Vector3 v) {
    v.y = 0;
    return v;
}

// Signed turn from a to b about the vertical axis, brought into -180 to 180 degrees. From a
// heading of 170 to one of -170 the raw difference is -340, and one added turn makes it 20.
float YawBetween(const Engine::Vector3& a, const Engine::Vector3& b) {
    float d = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * Engine::Mathf::Rad2Deg;
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}
// Squared distance within which an attacker is fought even by a hurt pig.
constexpr float kCloseFight = 3.0f * 3.0f;
constexpr float kLookAhead = 3.0f;

// The first of `want` turned by 0, ±45, ±90 and ±135 degrees with nothing solid within a few
// metres, so that a run does not end against a wall; `want` itself when all are blocked.
Engine::Vector3 OpenDirection(const Engine::Vector3& from, Engine::Vector3 want) {
    want = Flat(want);
    // A zero direction has no heading to turn and cannot be normalized, so it goes back as it
    // came.
    if (Engine::SqrMagnitude(want) < 1e-6f)
        return want;
    want = Engine::Normalized(want);
    const Engine::Vector3 eye = from + Engine::Vector3(0, 0.6f, 0);
    for (const float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
        const Engine::Vector3 dir = Engine::Euler(0, turn, 0) * want;
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(eye + dir * 0.6f, dir, &hit, kLookAhead,
                                      Engine::kDefaultRaycastLayers,
                                      Engine::QueryTriggerInteraction::Ignore) ||
            hit.rigidbody())  // something that moves is not a wall
            return dir;
    }
    return want;
}

// Nothing solid and still between the pig and `to` (a pickup inside a building is not one to
// run for).
bool InSight(const Engine::Vector3& from, const Engine::Vector3& to) {
    const Engine::Vector3 eye = from + Engine::Vector3(0, 0.6f, 0);
    Engine::Vector3 d = Flat(to - from);
    const float dist = Engine::Magnitude(d);
    // This near nothing is probed, which also keeps the division below from a zero distance and
    // the ray from a negative length.
    if (dist < 1.0f)
        return true;
    d /= dist;
    Engine::RaycastHit hit;
    // The ray starts 0.6 m out and is 1 m shorter than the distance, so it stops 0.4 m before
    // `to`: at 10 m it covers 0.6 to 9.6, leaving room for the pickup's own body.
    return !Engine::Physics::Raycast(eye + d * 0.6f, d, &hit, dist - 1.0f,
                                     Engine::kDefaultRaycastLayers,
                                     Engine::QueryTriggerInteraction::Ignore) ||
           hit.rigidbody();
}

// A fighter that is after someone (chasing or striking) and close is a danger to the pig,
// whoever it took as its target.
bool Hostile(const Quorvale::Game::StreetFighter& f) {
    using State = Quorvale::Game::StreetFighter::State;
    const State s = f.CurrentState();
    return s == State::Pursue || s == State::Attack || s == State::Attacking;
}
}  // namespace

// Without stats, or with a maximum of zero, the pig counts as unhurt, so Decide takes none of its
// retreat steps and nothing is divided by zero.
float StreetTactics::HealthShare(const Quorvale::Game::Character& pig) {
    const auto* stats = pig.GetComponent<Quorvale::Game::CharacterStats>();
    return stats && stats->MaxHealth() > 0 ? stats->Health() / stats->MaxHealth() : 1.0f;
}

StreetTactics::Move StreetTactics::Decide(const Quorvale::Game::Character& pig,
                                          const Engine::Vector3& home) const {
    const Engine::Vector3 pos = pig.transform()->position();
    const float health = HealthShare(pig);
    Move move;
    // A boss already at the pig outruns it: running off only takes the blows in the back,
    // so it is fought where it stands.
    for (auto* boss : Engine::FindObjectsOfType<Quorvale::Game::EnemyBoss>()) {
        if (boss->IsDead())
            continue;
        const Engine::Vector3 at = boss->transform()->position();
        if (Engine::Magnitude(Flat(at - pos)) < boss->attackRangeDist + bossCloseMargin) {
            move.kind = Move::Kind::Strike;
            move.to = at;
            move.reach = bossReach;
            return move;
        }
    }
    // A pig fit enough passes this by unless `shunBosses` is set: it neither runs from a distant
    // boss nor seeks it out, as NearestAttacker leaves bosses out too.
    if (health < bossAbove || shunBosses) {
        const Engine::Vector3 away = AwayFromBoss(pos);
        if (Engine::SqrMagnitude(away) > 0) {
            // Run away, but bend back towards where the run began so as not to leave the map.
            move.kind = Move::Kind::Drive;
            // The push away has length 1 and the pull home grows by 0.02 a metre: 0.2 at 10 m from
            // home, and as strong as the push at 50 m.
            move.to = pos + Engine::Normalized(away) + 0.02f * Flat(home - pos);
            return move;
        }
    }
    Engine::Vector3 at;
    if (health < retreatBelow) {
        // `at` is valid only once the search returns true, so the distance test must come second.
        // A pack beyond `healthPackRadius` is passed over here and may still be chosen further
        // down.
        if (NearestHealthPack(pos, at) &&
            Engine::SqrMagnitude(at - pos) < healthPackRadius * healthPackRadius) {
            move.kind = Move::Kind::Drive;
            move.to = at;
            return move;
        }
        // One that is already striking is fought off: turning away only gives it free hits.
        if (NearestHostile(pos, at) && Engine::SqrMagnitude(Flat(at - pos)) < kCloseFight) {
            move.kind = Move::Kind::Strike;
            move.to = at;
            return move;
        }
        const Engine::Vector3 away = AwayFromThreats(pig);
        if (Engine::SqrMagnitude(away) > 0) {
            move.kind = Move::Kind::Drive;
            move.to = pos + OpenDirection(pos, Engine::Normalized(away) + 0.02f * Flat(home - pos));
            return move;
        }
        // With no threat to run from, distance no longer rules out a pack. If none is in sight and
        // the pig is already by a sidewalk point, the move stays Free.
        if (NearestHealthPack(pos, at) || NearestSidewalk(pos, at)) {
            move.kind = Move::Kind::Drive;
            move.to = at;
        }
        return move;
    }
    if (NearestAttacker(pig, at)) {
        move.kind = Move::Kind::Strike;
        move.to = at;
    }
    return move;
}

Engine::Vector3 StreetTactics::AwayFromThreats(const Quorvale::Game::Character& pig) const {
    const Engine::Vector3 from = pig.transform()->position();
    const IDamagable* self = &pig;
    Engine::Vector3 away(0);
    // Each threat adds a unit direction divided by its distance: one at 4 m pushes with 0.25, one
    // at 8 m with 0.125. One right on top of the pig is skipped, since it gives no direction and
    // would divide by zero.
    auto flee = [&](const Engine::Vector3& threat) {
        const Engine::Vector3 d = Flat(from - threat);
        const float dist = Engine::Magnitude(d);
        if (dist < fleeRadius && dist > 1e-3f)
            away += d / (dist * dist);
    };
    // Bosses are not filtered out here, unlike in the searches for the nearest fighter, and a
    // fighter counts even when it is after somebody else.
    for (auto* f : Engine::FindObjectsOfType<Quorvale::Game::StreetFighter>()) {
        auto* d = dynamic_cast<IDamagable*>(f);
        if (d && !d->IsDead() && (f->Target() == self || Hostile(*f)))
            flee(d->Position());
    }
    for (auto* car : Engine::FindObjectsOfType<Quorvale::Game::PoliceEnemyCar>())
        if (!car->IsDead())
            flee(car->Position());
    return away;
}

Engine::Vector3 StreetTactics::AwayFromBoss(const Engine::Vector3& from) const {
    Engine::Vector3 away(0);
    for (auto* boss : Engine::FindObjectsOfType<Quorvale::Game::EnemyBoss>()) {
        if (boss->IsDead())
            continue;
        const Engine::Vector3 d = Flat(from - boss->transform()->position());
        const float dist = Engine::Magnitude(d);
        // Takes effect 6 m before the boss's own pursuit distance: with a `pursueRangeDist` of 10
        // the pig turns away from 16 m on.
        if (dist < boss->pursueRangeDist + 6 && dist > 1e-3f)
            away += d / (dist * dist);
    }
    return away;
}

bool StreetTactics::NearestAttacker(const Quorvale::Game::Character& pig,
                                    Engine::Vector3& at) const {
    const Engine::Vector3 from = pig.transform()->position();
    const IDamagable* self = &pig;
    // Starting from the squared radius makes one comparison serve as both the limit and the search
    // for the nearest; with nobody inside it `at` stays untouched.
    float best = threatRadius * threatRadius;
    bool found = false;
    for (auto* f : Engine::FindObjectsOfType<Quorvale::Game::StreetFighter>()) {
        auto* d = dynamic_cast<IDamagable*>(f);
        if (!d || d->IsDead() || f->Target() != self || dynamic_cast<Quorvale::Game::EnemyBoss*>(f))
            continue;
        const float dist = Engine::SqrMagnitude(d->Position() - from);
        if (dist < best) {
            best = dist;
            at = d->Position();
            found = true;
        }
    }
    return found;
}

bool StreetTactics::NearestHostile(const Engine::Vector3& from, Engine::Vector3& at) const {
    // No radius applies here, so the caller has to check the distance. `best` doubles as the found
    // flag: still at its maximum, nobody was found.
    float best = std::numeric_limits<float>::max();
    for (auto* f : Engine::FindObjectsOfType<Quorvale::Game::StreetFighter>()) {
        auto* d = dynamic_cast<IDamagable*>(f);
        if (!d || d->IsDead() || !Hostile(*f) || dynamic_cast<Quorvale::Game::EnemyBoss*>(f))
            continue;
        const float dist = Engine::SqrMagnitude(d->Position() - from);
        if (dist < best) {
            best = dist;
            at = d->Position();
        }
    }
    return best < std::numeric_limits<float>::max();
}

bool StreetTactics::NearestHealthPack(const Engine::Vector3& from, Engine::Vector3& at) const {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (auto* pack : Engine::FindObjectsOfType<Quorvale::Game::HealthPackItem>()) {
        if (pack->Used() || !InSight(from, pack->transform()->position()))
            continue;
        const float d = Engine::SqrMagnitude(pack->transform()->position() - from);
        if (d < best) {
            best = d;
            at = pack->transform()->position();
            found = true;
        }
    }
    return found;
}

bool StreetTactics::NearestSidewalk(const Engine::Vector3& from, Engine::Vector3& at) const {
    // Sidewalks run both ways (their points have a previous one), lanes one way.
    float best = std::numeric_limits<float>::max();
    for (auto* p : Engine::FindObjectsOfType<Quorvale::Utils::Point>()) {
        if (!p->previousPoint)
            continue;
        const float d = Engine::SqrMagnitude(p->transform()->position() - from);
        if (d < best) {
            best = d;
            at = p->transform()->position();
        }
    }
    // Within 1 m of a point the pig has arrived and gets false, so Decide does not drive it on.
    // `at` may have been written by then and counts only on true.
    return best > 1.0f && best < std::numeric_limits<float>::max();
}

namespace {
// `reach` runs to the target's centre, and the cone spans 45 degrees to either side of the pig's
// heading: with a reach of 2.6, a car 2 m off at 30 degrees counts, at 50 it does not.
bool InFront(const Quorvale::Game::Character& pig, const Engine::Vector3& at, float reach) {
    const Engine::Vector3 to = Flat(at - pig.transform()->position());
    return Engine::Magnitude(to) < reach &&
           std::fabs(YawBetween(pig.transform()->forward(), to)) < 45.0f;
}
}  // namespace

bool StreetTactics::CarInFront(const Quorvale::Game::Character& pig) const {
    for (auto* car : Engine::FindObjectsOfType<Quorvale::Game::Car>())
        if (!car->IsDead() && InFront(pig, car->Position(), carReach))
            return true;
    return CruiserInFront(pig);
}

bool StreetTactics::CruiserInFront(const Quorvale::Game::Character& pig) const {
    for (auto* car : Engine::FindObjectsOfType<Quorvale::Game::PoliceEnemyCar>())
        if (!car->IsDead() && InFront(pig, car->Position(), carReach))
            return true;
    return false;
}

}  // namespace Content
