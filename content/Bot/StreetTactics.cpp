#include "content/Bot/StreetTactics.h"

#include <cmath>
#include <limits>

#include "game/Foundation/Utils/Point.h"
#include "game/Game/Pickups/HealthPackItem.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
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

float YawBetween(const Engine::Vector3& a, const Engine::Vector3& b) {
    float d = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * Engine::Mathf::Rad2Deg;
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}
}  // namespace

float StreetTactics::HealthShare(const Quorvale::Game::Character& pig) {
    const auto* stats = pig.GetComponent<Quorvale::Game::CharacterStats>();
    return stats && stats->MaxHealth() > 0 ? stats->Health() / stats->MaxHealth() : 1.0f;
}

StreetTactics::Move StreetTactics::Decide(const Quorvale::Game::Character& pig,
                                          const Engine::Vector3& home) const {
    const Engine::Vector3 pos = pig.transform()->position();
    const float health = HealthShare(pig);
    Move move;
    if (health < bossAbove) {
        const Engine::Vector3 away = AwayFromBoss(pos);
        if (Engine::SqrMagnitude(away) > 0) {
            // Run away, but bend back towards where the run began so as not to leave the map.
            move.kind = Move::Kind::Drive;
            move.to = pos + Engine::Normalized(away) + 0.02f * Flat(home - pos);
            return move;
        }
    }
    Engine::Vector3 at;
    if (NearestAttacker(pig, at)) {
        move.kind = Move::Kind::Strike;
        move.to = at;
        return move;
    }
    if (health >= retreatBelow)
        return move;
    if (NearestHealthPack(pos, at) || NearestSidewalk(pos, at)) {
        move.kind = Move::Kind::Drive;
        move.to = at;
    }
    return move;
}

Engine::Vector3 StreetTactics::AwayFromBoss(const Engine::Vector3& from) const {
    Engine::Vector3 away(0);
    for (auto* boss : Engine::FindObjectsOfType<Quorvale::Game::EnemyBoss>()) {
        if (boss->IsDead())
            continue;
        const Engine::Vector3 d = Flat(from - boss->transform()->position());
        const float dist = Engine::Magnitude(d);
        if (dist < boss->pursueRangeDist + 6 && dist > 1e-3f)
            away += d / (dist * dist);
    }
    return away;
}

bool StreetTactics::NearestAttacker(const Quorvale::Game::Character& pig,
                                    Engine::Vector3& at) const {
    const Engine::Vector3 from = pig.transform()->position();
    const IDamagable* self = &pig;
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

bool StreetTactics::NearestHealthPack(const Engine::Vector3& from, Engine::Vector3& at) const {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (auto* pack : Engine::FindObjectsOfType<Quorvale::Game::HealthPackItem>()) {
        if (pack->Used())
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
    return best > 1.0f && best < std::numeric_limits<float>::max();
}

bool StreetTactics::CarInFront(const Quorvale::Game::Character& pig) const {
    const Engine::Vector3 at = pig.transform()->position();
    for (auto* car : Engine::FindObjectsOfType<Quorvale::Game::Car>()) {
        if (car->IsDead())
            continue;
        const Engine::Vector3 to = Flat(car->Position() - at);
        if (Engine::Magnitude(to) < carReach &&
            std::fabs(YawBetween(pig.transform()->forward(), to)) < 45.0f)
            return true;
    }
    return false;
}

}  // namespace Content
