#pragma once
// Marks an object the browser build does without (quit buttons, store links): there it is
// switched off on its first frame; every other build leaves it alone.
#include "engine/core/Engine.h"
#include "game/Foundation/Platform/BuildVariant.h"

namespace Quorvale::Utils {

class WEB_DisableGameobject : public Engine::Component {
public:
    BuildVariant variant = CurrentBuildVariant();
    void Start() override {
        if (variant == BuildVariant::Web)
            gameObject()->SetActive(false);
    }
};

}  // namespace Quorvale::Utils
