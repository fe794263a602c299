#include "content/Arena/ArenaRecorder.h"

#include <algorithm>

#include "game/Game/Player/Character.h"

namespace Content::Arena {

void ArenaRecorder::Start() {
    track_.clear();
    track_.reserve(kMaxTrackSamples);
    airborne_.clear();
    airborneCount_ = 0;
    spanKept_ = false;
    interval_ = kSampleSeconds;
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
        ++airborneCount_;
        spanKept_ = airborne_.size() < kMaxAirborneSpans;
        if (spanKept_)
            airborne_.push_back({t, -1, 0, p.y});
    } else if (!wasGrounded_ && grounded && spanKept_) {
        airborne_.back().to = t;
        spanKept_ = false;
    }
    if (!grounded && started_ && spanKept_) {
        Airborne& a = airborne_.back();
        a.peak = std::max(a.peak, p.y - a.takeOffY);
    }
    wasGrounded_ = grounded;
    if (t + 1e-4f >= nextSample_) {
        AddSample({t, p, c->transform()->eulerAngles().y, grounded});
        nextSample_ += interval_;
    }
}

void ArenaRecorder::AddSample(const Sample& s) {
    if (track_.size() >= kMaxTrackSamples) {
        // Keep samples 0, 2, 4, ...: still evenly spaced, now twice as far apart. The full
        // track has an even count, so the new sample lands one new interval after the last
        // one kept.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < track_.size(); i += 2)
            track_[kept++] = track_[i];
        track_.resize(kept);
        interval_ *= 2;
    }
    track_.push_back(s);
}

}  // namespace Content::Arena
