#pragma once
// Keeps a record of the pig's run through the arena for the headless summary: its pose every
// quarter second of game time and every span it spent off the ground (start, end, highest
// point above the take-off) and its attacks, so a scripted or played run can be checked for
// distance, facing, jumps and attacks. Both lists stay bounded however long the run: once the
// track holds kMaxTrackSamples it keeps every other sample and samples half as often, and
// spans past kMaxAirborneSpans are only counted.
#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"

namespace Quorvale::Game {
class Character;
}

namespace Content::Arena {

class ArenaRecorder : public Engine::Component {
public:
    static constexpr float kSampleSeconds = 0.25f;
    static constexpr std::size_t kMaxTrackSamples = 512;
    static constexpr std::size_t kMaxAirborneSpans = 256;

    struct Sample {
        float time;
        Engine::Vector3 position;
        float yaw;  // degrees, 0 = facing +Z, 90 = facing +X
        bool grounded;
    };
    struct Airborne {
        float from;
        float to = -1;   // -1: still in the air when the run ended
        float peak = 0;  // highest point above the take-off height
        float takeOffY = 0;
    };

    Engine::Ref<Quorvale::Game::Character> pig;

    void Start() override;
    // After the frame's physics steps: the pig's latest ground test is known.
    void Update() override;

    const std::vector<Sample>& Track() const { return track_; }
    const std::vector<Airborne>& AirborneSpans() const { return airborne_; }
    // Every span, also those past the kept ones.
    std::size_t airborneCount() const { return airborneCount_; }
    // Seconds between the track's samples now.
    float sampleInterval() const { return interval_; }
    // Attacks the pig started since the recording began.
    int Attacks() const;

private:
    void Record(float t);
    void AddSample(const Sample& s);

    std::vector<Sample> track_;
    std::vector<Airborne> airborne_;
    std::size_t airborneCount_ = 0;
    bool spanKept_ = false;  // the span in progress is the last one kept
    float interval_ = kSampleSeconds;
    float nextSample_ = 0;
    bool wasGrounded_ = true;
    bool started_ = false;
    int attacksAtStart_ = 0;
};

}  // namespace Content::Arena
