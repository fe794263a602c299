/*
 * Gives objects their id and life token and routes destruction: Destroy queues a request with the
 * current Runtime, while DestroyImmediate calls DestroyNow itself. Both ignore null and dead
 * objects.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {
int g_nextInstanceId = 1;
}

Object::Object() : token_(std::make_shared<LifeToken>()), instanceId_(g_nextInstanceId++) {}

// Handles share the token and outlive the object, so clearing it makes them read as null.
Object::~Object() {
    token_->alive = false;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive())
        return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("A Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    Runtime::Current().RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsAlive())
        return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("A Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    obj->destroyRequested_ = true;
    obj->DestroyNow();
}

}  // namespace Engine
