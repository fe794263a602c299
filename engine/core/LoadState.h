#pragma once
// A scene load in progress (internal to the runtime and the scene manager).
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Engine {

struct Runtime::LoadState {
    std::unique_ptr<Scene> staging;
    std::shared_ptr<AsyncOperation> op;  // null for a plain load
    bool builderRan = false;
    std::size_t nextStep = 0;
    float totalWeight = 1;
    float doneWeight = 0;
};

}  // namespace Engine
