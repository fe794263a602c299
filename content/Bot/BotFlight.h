#pragma once
// The bot's flying for the ring levels: which ring is next, and how to reach it with the
// jetpack the way a player does — turn with the stick, hold "Flying" to climb and lean
// forward, let go to sink.
//
// Thrust pushes up and a little the way the pig faces, and nothing brakes in the air but a
// light drag, so the pig steers its velocity by the way it faces: it wants a velocity towards
// the ring, slow enough before a sharp turn of the chain to make it, and faces along the
// change it needs. The game reads the stick and the button in a frame's Update and the
// physics steps of the next frame act on them, and every command holds for a whole frame:
// so it plans from where the command it gave last will have turned and lifted the pig, and
// sizes the stick by the frame's length. The same flight at 10 frames a second as at 60.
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
    // The ring shown once `ring` is passed; null after the last.
    static Engine::GameObject* RingAfter(const Engine::GameObject& ring);

    // `after` is the ring that follows (null for the last); `dt` the frame the command holds.
    // Remembers the command for the next call.
    FlightCommand Steer(const Engine::Transform& pig, const Engine::Vector3& velocity,
                        const Engine::Vector3& ring, const Engine::Vector3* after, float dt);

    float climbLead = 0.45f;          // seconds of vertical speed looked ahead
    float cruiseAbove = 0.6f;         // metres over the ring's centre while far from it
    float turnFullAtDeg = 6.0f;       // stick fully over at this heading error
    float maxSpeed = 7.0f;            // m/s over the ground along a straight chain
    float cornerSpeed = 2.5f;         // m/s through a ring where the chain turns square
    float brake = 1.2f;               // m/s² the pig can count on losing by facing back
    float steerSlack = 0.8f;          // m/s off the wanted velocity before it faces the change
    float sagAllowed = 1.5f;          // metres it may sink rather than thrust the wrong way
    float liftWhileThrusting = 4.9f;  // m/s² upwards with "Flying" held (thrust less weight)

private:
    FlightCommand last_;  // acts on the pig during the coming frame
};

}  // namespace Content
