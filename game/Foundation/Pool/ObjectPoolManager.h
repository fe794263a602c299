/*
 * Declares the scene component that lends out pooled objects by name and takes them back. Callers
 * reach it through Instance(), keep the object Acquire returns and later pass that same pointer to
 * Release, as Destructible does with its break effect. The pools are held in a PoolLibrary, whose
 * nodes wake and put to sleep the individual copies. Since Instance() throws when the scene has no
 * manager, a caller that can do without the object has to keep that call inside its try block too.
 */
#pragma once
// Owns the named pools of a scene. Acquire hands out idle instances (restarting their
// components); Release puts them back, at once or after a delay in game time. When a pool is
// exhausted, EnforcePooling and AllowInstantiation decide whether a plain copy is made.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/Foundation/Pool/DelayedReleaseObject.h"
#include "game/Foundation/Pool/HushwellPoolException.h"
#include "game/Foundation/Pool/ObjectPoolPreset.h"
#include "game/Foundation/Pool/PoolLibrary.h"

class ObjectPoolManager : public Engine::Component {
public:
    static constexpr const char* kObjectName = "(Hushwell)ObjectPoolManager";

    // The manager of the scene object named "(Hushwell)ObjectPoolManager"; throws
    // HushwellPoolException (after logging) when there is none.
    static ObjectPoolManager* Instance();

    bool Persistent() const { return m_persistent; }
    bool UseDebug() const { return m_debug; }
    bool UsePreset() const { return m_usePreset; }
    bool EnforcePooling() const { return m_enforcePooling; }
    void SetEnforcePooling(bool v) { m_enforcePooling = v; }
    bool AllowInstantiation() const { return m_allowInstantiation; }
    void SetAllowInstantiation(bool v) { m_allowInstantiation = v; }
    bool Detatch() const { return m_detach; }
    // Hands out the list itself, so edits change this manager. The presets are held by shared_ptr,
    // so a change inside one shows for every other holder of it.
    std::vector<std::shared_ptr<ObjectPoolPreset>>& Presets() { return m_presets; }
    // Borrowed pointer, null while no library is set. This accessor hides the type of the same
    // name inside the class, which is why the return type and m_poolLibrary spell out
    // Hushwell::PoolLibrary.
    Hushwell::PoolLibrary* PoolLibrary() const { return m_poolLibrary.get(); }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    Engine::GameObject* Acquire(const std::string& name);
    Engine::GameObject* Acquire(const std::string& name, const Engine::Vector3& position,
                                const Engine::Quaternion& rotation);
    void Release(Engine::GameObject* obj);
    void Release(Engine::GameObject* obj, float time);
    void Add(const Engine::ObjectTemplate& templ, const std::string& name, int amount);
    void Remove(const std::string& name);

    Engine::GameObject* Instantiate(const Engine::ObjectTemplate& templ);
    Engine::GameObject* Instantiate(const Engine::ObjectTemplate& templ,
                                    const Engine::Vector3& position,
                                    const Engine::Quaternion& rotation);
    Engine::GameObject* Instantiate(const std::string& path);
    Engine::GameObject* Instantiate(const std::string& path, const Engine::Vector3& position,
                                    const Engine::Quaternion& rotation);
    void Destroy(Engine::GameObject* obj);
    void Destroy(Engine::GameObject* obj, float time);

    std::size_t PendingReleases() const { return m_timedReleaseObjects.size(); }

    // Designer-set.
    bool m_persistent = false;
    bool m_debug = false;
    bool m_usePreset = false;
    bool m_enforcePooling = false;
    bool m_allowInstantiation = false;
    bool m_detach = false;
    std::vector<std::shared_ptr<ObjectPoolPreset>> m_presets;
    std::shared_ptr<Hushwell::PoolLibrary> m_poolLibrary;

private:
    Engine::GameObject* AcquireImpl(const std::string& name, const Engine::Vector3& position,
                                    const Engine::Quaternion& rotation, bool nameCopy);
    // Must leave by throwing or ending the program: returning from a [[noreturn]] function is
    // undefined behaviour.
    [[noreturn]] static void Fail(const std::string& message);

    std::vector<DelayedReleaseObject> m_timedReleaseObjects;
    // One reference for the whole program, not per scene. Being a Ref, it reads as null once the
    // manager it points to is destroyed.
    static inline Engine::Ref<ObjectPoolManager> m_singleton;
};
