#include "content/Arena/ArenaRecorder.h"

#include <algorithm>

#include "game/Game/Player/Character.h"

namespace Content::Arena {

void ArenaRecorder::Start() {
    track_.clear();
    airborne_.clear();
    nextSample_ = Engine::Time::timeSinceLevelLoad();
    started_ = false;
    attacksAtStart_ = pig ? pig->AttacksStarted() : 0;
}

int ArenaRecorder::Attacks() const {
    const Quorvale::Game::Character* c = pig.get();
    return c ? c->AttacksStarted() - attacksAtStart_ : 0;
}

void ArenaRecorder::Update() {
    Record(Engine::Time::timeSinceLevelLoad());
}

void ArenaRecorder::Record(float t) {
    const Quorvale::Game::Character* c = pig.get();
    if (!c)
        return;
    const Engine::Vector3 p = c->transform()->position();
    const bool grounded = c->grounded;
    // The pig starts in the air above its spawn point; spans count from its first landing.
    if (!started_) {
        started_ = grounded;
        wasGrounded_ = true;
    } else if (wasGrounded_ && !grounded) {
        airborne_.push_back({t, -1, 0, p.y});
    } else if (!wasGrounded_ && grounded && !airborne_.empty()) {
        airborne_.back().to = t;
    }
    if (!grounded && started_ && !airborne_.empty()) {
        Airborne& a = airborne_.back();
        a.peak = std::max(a.peak, p.y - a.takeOffY);
    }
    wasGrounded_ = grounded;
    if (t + 1e-4f >= nextSample_) {
        track_.push_back({t, p, c->transform()->eulerAngles().y, grounded});
        nextSample_ += kSampleSeconds;
    }
}

}  // namespace Content::Arena
