#pragma once
// What the level being played asks of the bot, read from the current level of the catalogue:
// which targets count (a kill level with a name counts only those), whether cars or coins
// come first. In a level that asks for nothing in particular the bot plays as it likes;
// outside a level (a district played freely) it rampages: whatever scores soonest first.
#include <string>

namespace Engine {
class GameObject;
}

namespace Content {

struct BotObjective {
    enum class Focus { Anything, Coins, Cars, Named, Rampage };
    Focus focus = Focus::Anything;
    std::string name;  // the text a counted target's object name contains (Focus::Named)

    // The current level's objective; Rampage when the scene is not the current level's.
    static BotObjective Current();
    // Whether striking this target moves the objective on (always true for Anything and
    // Rampage).
    bool Counts(const Engine::GameObject& target) const;
};

}  // namespace Content
