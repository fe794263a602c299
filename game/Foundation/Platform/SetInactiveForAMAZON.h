#pragma once
// Marks an object the Amazon-store build does without (store links it may not show): there
// it is switched off on its first frame; every other build leaves it alone.
#include "engine/core/Engine.h"
#include "game/Foundation/Platform/BuildVariant.h"

namespace Quorvale::Utils {

class SetInactiveForAMAZON : public Engine::Component {
public:
    BuildVariant variant = CurrentBuildVariant();
    void Start() override {
        if (variant == BuildVariant::Amazon)
            gameObject()->SetActive(false);
    }
};

}  // namespace Quorvale::Utils
