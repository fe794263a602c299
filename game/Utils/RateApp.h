#pragma once
// A button that opens the game's own store page.
#include <string>

#include "engine/core/Engine.h"

namespace Quorvale::Utils {

class RateApp : public Engine::Component {
public:
    void Start() override;

private:
    std::string iosAppId;  // kept for the iOS build
};

}  // namespace Quorvale::Utils
