#pragma once
// The bot's flying for the ring levels: which ring is next, and how to reach it with the
// jetpack the way a player does — turn with the stick, hold "Flying" to climb and lean
// forward, let go to sink.
#include "engine/core/Engine.h"

namespace Content {

struct FlightCommand {
    float turn = 0;       // the horizontal axis
    bool thrust = false;  // hold "Flying"
    bool drive = false;   // the vertical axis forward (on the ground, before lifting off)
};

class BotFlight {
public:
    // The ring showing now, the nearest if several are; null when there is none.
    static Engine::GameObject* NextRing(const Engine::Vector3& from);

    FlightCommand Steer(const Engine::Transform& pig, const Engine::Vector3& velocity,
                        const Engine::Vector3& ring) const;

    float climbLead = 0.45f;     // seconds of vertical speed looked ahead
    float cruiseAbove = 0.6f;    // metres over the ring's centre while far from it
    float turnFullAtDeg = 6.0f;  // stick fully over at this heading error
    float maxSpeed = 8.0f;       // m/s over the ground before it stops pushing on
    float sagWhenFast = 1.5f;    // metres it may sink under its height meanwhile
};

}  // namespace Content
