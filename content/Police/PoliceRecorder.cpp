/*
 * Collects police figures during a run for the run summary. Start finds the controller and the pig
 * and subscribes to spawn and kill events, which feed counters; Update polls the rest: stars,
 * units alive, survival time and wrecks. The provider added by RegisterPoliceSummary reads the
 * recorder's public fields when the summary is built, so the recorder must still exist then.
 * Without a controller, Update records nothing.
 */
#include "content/Police/PoliceRecorder.h"

#include "content/Police/PoliceNames.h"
#include "content/RunSummary.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Police/PoliceController.h"
#include "game/Game/Police/PoliceEnemyCar.h"

namespace Content::Police {

using namespace Quorvale::Game;

void PoliceRecorder::Start() {
    police_ = Engine::FindObjectOfType<PoliceController>();
    pig_ = Engine::FindObjectOfType<Character>();
    if (PoliceController* p = police_.get()) {
        p->Spawned.Subscribe(this, &PoliceRecorder::OnSpawned);
        // OnDestroy leaves the controller's event alone unless this is set.
        subscribed_ = true;
    }
    if (GameState* hub = GameState::instance())
        hub->BotKill.Subscribe(this, &PoliceRecorder::OnKill);
    TakeSample();
}

void PoliceRecorder::OnDestroy() {
    if (PoliceController* p = police_.get(); p && subscribed_)
        p->Spawned.Unsubscribe(this, &PoliceRecorder::OnSpawned);
    if (GameState* hub = GameState::instance())
        hub->BotKill.Unsubscribe(this, &PoliceRecorder::OnKill);
}

void PoliceRecorder::OnSpawned(PoliceObject* obj) {
    if (!obj)
        return;
    const std::string& n = obj->gameObject()->name();
    // A name without the cruiser's pool name counts as an officer, so a new kind of unit would
    // land in that count.
    ++spawnedByKind[n.find(kCruiser) != std::string::npos ? kCruiser : kOfficer];
    if (auto* car = obj->GetComponent<PoliceEnemyCar>()) {
        // A pool can hand the same car out again, so a known car is not added twice; its dead flag
        // is cleared so that its next wreck counts. cruisers_ and cruiserWasDead_ share indices
        // and must grow together.
        for (std::size_t i = 0; i < cruisers_.size(); ++i)
            if (cruisers_[i].get() == car) {
                cruiserWasDead_[i] = false;
                return;
            }
        cruisers_.emplace_back(car);
        cruiserWasDead_.push_back(false);
    }
}

void PoliceRecorder::OnKill(const std::string& name) {
    if (name.find(kOfficer) != std::string::npos)
        ++officersKilled;
}

void PoliceRecorder::TakeSample() {
    const PoliceController* p = police_.get();
    if (!p)
        return;
    timeline.push_back({Engine::Time::time(), p->PoliceLevel(), p->StarCount(),
                        static_cast<int>(p->SpawnedObjects().size())});
}

void PoliceRecorder::Update() {
    const PoliceController* p = police_.get();
    if (!p)
        return;
    const float now = Engine::Time::time();
    // Keeps the first time: dropping from 3 stars to 2 and coming back leaves the entry for 3 as
    // it was.
    if (!starReachedAt.contains(p->StarCount()))
        starReachedAt[p->StarCount()] = now;
    peakAlive = std::max(peakAlive, static_cast<int>(p->SpawnedObjects().size()));
    const Character* pig = pig_.get();
    const bool alive = pig && !pig->IsDead();
    // A missing pig counts as dead. The flag is not cleared again, so survival time stops adding
    // up at the first death.
    if (!alive)
        pigDied = true;
    if (alive && !pigDied && p->StarCount() >= 3)
        aliveAtThreeStars += Engine::Time::deltaTime();
    for (std::size_t i = 0; i < cruisers_.size(); ++i) {
        const PoliceEnemyCar* car = cruisers_[i].get();
        const bool dead = car && car->IsDead() && car->gameObject()->activeInHierarchy();
        // Counts the change to dead, so a wreck lying in the street for 100 frames adds one.
        if (dead && !cruiserWasDead_[i])
            ++cruisersWrecked;
        cruiserWasDead_[i] = dead || (cruiserWasDead_[i] && car && !car->IsDead());
    }
    if (now >= nextSample_) {
        nextSample_ = now + kSampleSeconds;
        TakeSample();
    }
}

void RegisterPoliceSummary() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The provider captures nothing and finds its objects on each call, so one registration serves
    // later scenes too. If the runtime, recorder or controller is absent, out stays untouched.
    AddSummaryProvider([](nlohmann::json& out) {
        if (!Engine::Runtime::HasCurrent())
            return;
        auto* rec = Engine::FindObjectOfType<PoliceRecorder>();
        const auto* police = Engine::FindObjectOfType<PoliceController>();
        if (!rec || !police)
            return;
        nlohmann::json timeline = nlohmann::json::array();
        for (const auto& s : rec->timeline)
            timeline.push_back({{"t", std::round(s.time)},
                                {"level", s.level},
                                {"stars", s.stars},
                                {"alive", s.alive}});
        nlohmann::json reached = nlohmann::json::object();
        // JSON keys are strings, hence to_string; times keep one decimal, so 12.34 becomes 12.3.
        for (const auto& [stars, t] : rec->starReachedAt)
            reached[std::to_string(stars)] = std::round(t * 10) / 10;
        const auto& st = police->stats();
        out["police"] = {{"level", police->PoliceLevel()},
                         {"stars", police->StarCount()},
                         {"starReachedAt", reached},
                         {"timeline", timeline},
                         {"spawned", rec->spawnedByKind},
                         {"officersKilled", rec->officersKilled},
                         {"cruisersWrecked", rec->cruisersWrecked},
                         {"alive", police->SpawnedObjects().size()},
                         {"peakAlive", rec->peakAlive},
                         {"recalled", st.recalled},
                         {"skipped",
                          {{"noGround", st.noGround},
                           {"blocked", st.blocked},
                           {"noObject", st.noObject},
                           {"emptyList", st.emptyList}}},
                         {"aliveAtThreeStarsSeconds", std::round(rec->aliveAtThreeStars)},
                         {"pigDied", rec->pigDied}};
    });
}

}  // namespace Content::Police
