#pragma once
// The level message box: shows lines one after the other with game time stopped.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Quorvale::Game {

class GameMessage : public Engine::Component {
public:
    virtual void ShowSequenceWithPause(const std::vector<std::string>& description,
                                       const std::string& shortDescription, int startWithIndex) = 0;
};

}  // namespace Quorvale::Game
