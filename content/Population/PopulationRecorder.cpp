/*
 * Collects what happens to the population during a run and writes it into the run summary as JSON.
 * Wrecks and kills arrive through events of the GameState hub, while the player's health and the
 * bosses' states are read each frame. The totals stay in the recorder's fields until the
 * registered provider looks the recorder up and copies them out.
 */
#include "content/Population/PopulationRecorder.h"

#include "content/Population/PopulationNames.h"
#include "content/RunSummary.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Population/TrafficController.h"

namespace Content::Population {

using Quorvale::Game::EnemyBoss;
using Quorvale::Game::GameState;
using State = Quorvale::Game::StreetFighter::State;

namespace {
const char* StateName(State s) {
    switch (s) {
        case State::Idle:
            return "Idle";
        case State::Move:
            return "Move";
        case State::Attack:
            return "Attack";
        case State::Death:
            return "Death";
        case State::Pursue:
            return "Pursue";
        case State::Attacking:
            return "Attacking";
    }
    return "?";
}
}  // namespace

// rfind with position 0 tests only the start of the name, so text after the kind does no harm:
// "Pedestrian_B" counts as "Pedestrian".
std::string PopulationRecorder::KindOf(const std::string& n) {
    if (n.rfind("Pedestrian", 0) == 0)
        return "Pedestrian";
    if (n.rfind(kThug, 0) == 0)
        return kThug;
    if (n.rfind(kBossPrefix, 0) == 0)
        return "Boss";
    return "other";
}

void PopulationRecorder::Attach() {
    GameState* hub = GameState::instance();
    // The flag is set only once a hub exists, so a call that came too early can be repeated, and a
    // second successful one cannot count events twice.
    if (attached_ || !hub)
        return;
    attached_ = true;
    hub->CarDestroyed.Subscribe(this, [this] { ++carsWrecked; });
    hub->BotKill.Subscribe(this, [this](const std::string& n) { ++killsByKind[KindOf(n)]; });
}

void PopulationRecorder::Start() {
    Attach();
    pig_ = Engine::FindObjectOfType<Quorvale::Game::Character>();
    // Bosses are listed once, here; one created later is not recorded. "Idle" and the starting
    // health stand until the first update.
    for (EnemyBoss* b : Engine::FindObjectsOfType<EnemyBoss>())
        bosses.push_back({b->gameObject()->name(), b, "Idle", b->health, false});
}

void PopulationRecorder::Update() {
    if (const Quorvale::Game::Character* pig = pig_.get()) {
        if (const auto* s = pig->GetComponent<Quorvale::Game::CharacterStats>()) {
            const float h = s->Health();
            // Only drops are added up, and a negative lastHealth_ means there is no earlier
            // reading. Readings of 100, 80, 90 and 70 give 20 + 20 = 40. Healing and damage
            // between two frames show only as their net change.
            if (lastHealth_ >= 0 && h < lastHealth_)
                damageTaken += lastHealth_ - h;
            lastHealth_ = h;
        }
    }
    for (BossRecord& r : bosses) {
        if (const EnemyBoss* b = r.boss.get()) {
            r.lastState = StateName(b->CurrentState());
            r.lastHealth = b->CurrentHealth();
            // Stays true once the boss has left Idle for any state, even if it calms down again.
            r.pursued = r.pursued || b->CurrentState() != State::Idle;
        } else if (r.lastState != "removed") {
            // The record outlives the boss and keeps the last health that was read.
            r.lastState = "removed";
        }
    }
}

void PopulationRecorder::OnDestroy() {
    // The hub may already be gone at shutdown. If it is there, the handlers must go, as they hold
    // a pointer to this recorder.
    if (GameState* hub = GameState::instance()) {
        hub->CarDestroyed.UnsubscribeAll(this);
        hub->BotKill.UnsubscribeAll(this);
    }
}

void RegisterPopulationSummary() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The provider captures nothing and finds the recorder anew on each call, so one registration
    // serves every scene. Without a runtime or a recorder the summary gets no "population" entry.
    AddSummaryProvider([](nlohmann::json& out) {
        if (!Engine::Runtime::HasCurrent())
            return;
        auto* rec = Engine::FindObjectOfType<PopulationRecorder>();
        if (!rec)
            return;
        nlohmann::json bosses = nlohmann::json::array();
        for (const auto& b : rec->bosses)
            bosses.push_back({{"name", b.name},
                              {"state", b.lastState},
                              {"health", b.lastHealth},
                              {"engaged", b.pursued}});
        nlohmann::json traffic = nlohmann::json::object();
        for (auto* t : Engine::FindObjectsOfType<Quorvale::Game::TrafficController>()) {
            const auto& s = t->stats();
            // Entries are keyed by object name, so controllers need distinct names or the later
            // one replaces the earlier.
            traffic[t->gameObject()->name()] = {
                {"alive", t->SpawnedObjects().size()},
                {"max", t->maxObjectCount},
                {"spawned", s.spawned},
                {"peak", s.peak},
                {"recalled", s.recalled},
                {"skipped", s.noGround + s.noPoint + s.blocked + s.noObject}};
        }
        out["population"] = {{"carsWrecked", rec->carsWrecked},
                             {"kills", rec->killsByKind},
                             {"bosses", bosses},
                             {"damageTaken", rec->damageTaken},
                             {"traffic", traffic}};
    });
}

}  // namespace Content::Population
