/*
 * Pairs an object with its delay and the time waited so far; the time advances only when the
 * holder sets it.
 */
#pragma once
// A release waiting for its delay in game time.
#include "engine/core/Engine.h"

class DelayedReleaseObject {
public:
    DelayedReleaseObject(Engine::GameObject* obj, float time) : m_delay(time), m_gameObject(obj) {}
    float Delay() const { return m_delay; }
    float CurrentTime() const { return m_currentTime; }
    void SetCurrentTime(float t) { m_currentTime = t; }
    Engine::GameObject* GameObject() const { return m_gameObject.get(); }

private:
    float m_delay;
    float m_currentTime = 0;
    // Held as a Ref, so an object destroyed while waiting reads as null.
    Engine::Ref<Engine::GameObject> m_gameObject;
};
