/*
 * Takes a snapshot of the live scene into JSON at the moment of the call. The pig and the dummies
 * are looked up separately, so a scene with just one of the two still gets that part. The
 * recorder's history goes inside the pig's entry and is therefore reported only when a pig is
 * found.
 */
#include "content/Arena/ArenaSummary.h"

#include <algorithm>

#include "content/Arena/ArenaRecorder.h"
#include "content/Arena/TargetDummy.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"

namespace Content::Arena {

void AddSummary(nlohmann::json& out) {
    if (!Engine::Runtime::HasCurrent())
        return;
    if (auto* pig = Engine::FindObjectOfType<Quorvale::Game::Character>()) {
        const Engine::Vector3 p = pig->transform()->position();
        const Engine::Vector3 e = pig->transform()->eulerAngles();
        // A pig without stats reports health 0, the same number as one whose health has run out.
        auto* stats = pig->GetComponent<Quorvale::Game::CharacterStats>();
        out["pig"] = {{"position", {p.x, p.y, p.z}},
                      {"rotation", {e.x, e.y, e.z}},
                      {"health", stats ? stats->Health() : 0.0f},
                      {"grounded", pig->grounded}};
        // Without a recorder the pig's entry keeps its pose and health but has no track, attack or
        // airborne keys.
        if (auto* rec = Engine::FindObjectOfType<ArenaRecorder>()) {
            nlohmann::json track = nlohmann::json::array();
            for (const ArenaRecorder::Sample& s : rec->Track())
                track.push_back({{"t", s.time},
                                 {"position", {s.position.x, s.position.y, s.position.z}},
                                 {"yaw", s.yaw},
                                 {"grounded", s.grounded}});
            nlohmann::json air = nlohmann::json::array();
            // A negative end time marks a span still in progress and is written as null.
            for (const ArenaRecorder::Airborne& a : rec->AirborneSpans())
                air.push_back({{"from", a.from},
                               {"to", a.to >= 0 ? nlohmann::json(a.to) : nlohmann::json()},
                               {"peak", a.peak}});
            // These keys must follow the assignment of the whole "pig" object above, which would
            // otherwise replace them.
            out["pig"]["attacks"] = rec->Attacks();
            out["pig"]["track"] = track;
            out["pig"]["track_interval"] = rec->sampleInterval();
            out["pig"]["airborne"] = air;
            out["pig"]["airborne_count"] = rec->airborneCount();
        }
    }
    auto dummies = Engine::FindObjectsOfType<TargetDummy>();
    if (dummies.empty())
        return;
    // Sorting by name keeps the output independent of the order in which the search returns the
    // dummies.
    std::sort(dummies.begin(), dummies.end(), [](const TargetDummy* a, const TargetDummy* b) {
        return a->gameObject()->name() < b->gameObject()->name();
    });
    nlohmann::json list = nlohmann::json::array();
    for (const TargetDummy* d : dummies)
        list.push_back({{"name", d->gameObject()->name()},
                        {"health", d->health},
                        {"maxHealth", d->maxHealth},
                        {"hits", d->hits}});
    out["dummies"] = list;
}

}  // namespace Content::Arena
