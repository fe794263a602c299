#pragma once
// What the bot does in the city before it picks the nearest goal: it keeps out of a boss's
// reach unless it is fit for it, answers whoever is already after the pig, and strikes a car
// that passes in front whatever it is after. Hurt, it fights no more: it makes for the nearest
// health pack, or runs from the fighters and police cars near it (the pig outruns them all),
// or, with nobody near, waits off the road; a police car that has caught up is struck all the
// same. Elsewhere (no city fighters, cars or bosses) it
// changes nothing.
#include "engine/core/Engine.h"

namespace Quorvale::Game {
class Character;
}

namespace Content {

class StreetTactics {
public:
    // Below this share of its health the bot starts no new fight (it still answers attackers).
    float retreatBelow = 0.5f;
    // It takes on a boss only above this share.
    float bossAbove = 0.75f;
    // Keeps out of every boss's reach, fit or not (a rampage has better things to strike).
    bool shunBosses = false;
    // A boss this much beyond its own strike range is on the pig: fought, not fled.
    float bossCloseMargin = 2.5f;
    float bossReach = 0.6f;  // the boss's body, beyond the pig's strike range
    // Fighters after the pig within this distance are fought first.
    float threatRadius = 14.0f;
    // How close to a car's centre the pig strikes (a car is long; its side is far from it).
    float carReach = 2.6f;
    // Hurt, it runs from fighters and police cars within this distance (an officer shoots
    // from 12 m).
    float fleeRadius = 16.0f;
    // A health pack this far away or nearer is worth the run even with the police about.
    float healthPackRadius = 45.0f;

    struct Move {
        enum class Kind {
            Free,    // nothing in the city overrides the bot's own choice
            Drive,   // drive towards `to` without striking
            Strike,  // go for the target at `to` and strike within `reach`
        };
        Kind kind = Kind::Free;
        Engine::Vector3 to{0};
        float reach = 0;
    };

    // `home` is where the run began: running away bends back towards it.
    Move Decide(const Quorvale::Game::Character& pig, const Engine::Vector3& home) const;
    // A car (traffic or police) within reach in front of the pig.
    bool CarInFront(const Quorvale::Game::Character& pig) const;
    // A police car within reach in front of the pig: struck even on the run, since one that
    // rams keeps up with the pig and rams again.
    bool CruiserInFront(const Quorvale::Game::Character& pig) const;
    // Share of its health the pig has left (1 without stats).
    static float HealthShare(const Quorvale::Game::Character& pig);

private:
    // Sum of directions away from the bosses whose reach the pig is near; zero when none.
    Engine::Vector3 AwayFromBoss(const Engine::Vector3& from) const;
    // The nearest living fighter (not a boss) that has the pig as its target.
    bool NearestAttacker(const Quorvale::Game::Character& pig, Engine::Vector3& at) const;
    // Sum of directions away from the fighters after the pig and the police cars within
    // `fleeRadius`, nearer ones weighing more; zero when none.
    Engine::Vector3 AwayFromThreats(const Quorvale::Game::Character& pig) const;
    // The nearest living fighter (not a boss) that is chasing or striking anyone.
    bool NearestHostile(const Engine::Vector3& from, Engine::Vector3& at) const;
    bool NearestHealthPack(const Engine::Vector3& from, Engine::Vector3& at) const;
    bool NearestSidewalk(const Engine::Vector3& from, Engine::Vector3& at) const;
};

}  // namespace Content
