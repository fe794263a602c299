#pragma once
// Counts what happens in a level run for the runner's summary: outcome, score, kills, cars,
// coins, as the level-run hub reports them.
#include <nlohmann/json.hpp>
#include <string>

namespace App {

class RunStats {
public:
    ~RunStats();
    // Subscribes to the scene's hub once it exists; call every frame until it returns true.
    bool Attach();
    void Write(nlohmann::json& out) const;

private:
    std::string outcome_ = "running";
    int kills_ = 0, cars_ = 0, coins_ = 0;
    bool attached_ = false;
    void* hub_ = nullptr;
};

}  // namespace App
