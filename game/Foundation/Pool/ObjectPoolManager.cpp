/*
 * Hands out and takes back game objects by name, leaving the storage to the nodes of a pool
 * library. Start merges the presets into the library and initializes it. Acquire asks the node
 * first and then instantiates if the switches allow it; Release gives the object back to its node
 * or destroys it. Delayed releases wait in m_timedReleaseObjects until LateUpdate passes them to
 * the same Release.
 */
#include "game/Foundation/Pool/ObjectPoolManager.h"

namespace {
const char* const kNoManager =
    "No Object Pool object found in scene, but another behaviour still attempted to access it!";
const char* const kNoLibrary = "Pool Library is null, something failed to initialize!";
const char* const kCannotAcquire = "Object could not be acquired or instantiated!";
const char* const kOverdraw =
    "Failed to release object. Object not destroyed as pooling is enforced. A pool overdraw has "
    "occured. Ensure that no new objects were instantiated by the pool if \"Enforce Pooling\" was "
    "at one point disabled during runtime.";
}  // namespace

// Does not return, which is why AcquireImpl can end with this call and no return value.
void ObjectPoolManager::Fail(const std::string& message) {
    Engine::Log::Error(message);
    throw Hushwell::HushwellPoolException(message);
}

// Searches the scene by name only while no manager is known, then keeps the result. Throws rather
// than returning null.
ObjectPoolManager* ObjectPoolManager::Instance() {
    if (!m_singleton) {
        Engine::GameObject* go = Engine::GameObject::Find(kObjectName);
        if (go)
            m_singleton = go->GetComponent<ObjectPoolManager>();
        if (!m_singleton)
            Fail(kNoManager);
    }
    return m_singleton.get();
}

void ObjectPoolManager::Start() {
    if (m_persistent)
        Engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (!m_poolLibrary)
        Fail(kNoLibrary);
    m_timedReleaseObjects.clear();
    if (m_usePreset) {
        for (auto& preset : m_presets) {
            if (!preset)
                continue;
            for (auto& node : preset->Library().Nodes())
                m_poolLibrary->m_nodes.push_back(node);
        }
    }
    // The preset nodes have to be in the list by now, so that Sort and Initialize cover them too.
    m_poolLibrary->m_pool = gameObject();
    m_poolLibrary->Sort();
    m_poolLibrary->Initialize();
}

Engine::GameObject* ObjectPoolManager::Acquire(const std::string& name) {
    return AcquireImpl(name, transform()->position(), transform()->rotation(), false);
}

Engine::GameObject* ObjectPoolManager::Acquire(const std::string& name,
                                               const Engine::Vector3& position,
                                               const Engine::Quaternion& rotation) {
    return AcquireImpl(name, position, rotation, true);
}

Engine::GameObject* ObjectPoolManager::AcquireImpl(const std::string& name,
                                                   const Engine::Vector3& position,
                                                   const Engine::Quaternion& rotation,
                                                   bool nameCopy) {
    Hushwell::PoolLibraryNode* node = m_poolLibrary ? m_poolLibrary->Find(name) : nullptr;
    Engine::GameObject* obj = node ? node->Acquire(position, rotation) : nullptr;
    // The node had nothing to give, so an extra instance is made from its template unless pooling
    // is enforced. Release finds the node by the object's name, hence the renaming.
    if (!obj && !m_enforcePooling && node) {
        obj = Engine::Templates::Instantiate(node->Template(), position, rotation);
        if (obj && nameCopy)
            obj->SetName(name);
    }
    // This way does not look at m_enforcePooling and needs no node, only a template registered
    // under the name.
    if (!obj && m_allowInstantiation && Engine::Templates::Has(name))
        obj = Engine::Templates::Instantiate(name, position, rotation);
    if (obj && m_detach)
        obj->transform()->SetParent(nullptr);
    // Under enforced pooling an empty pool yields null instead of an exception, so callers must
    // check the result.
    if (obj || m_enforcePooling)
        return obj;
    Fail(kCannotAcquire);
}

void ObjectPoolManager::Release(Engine::GameObject* obj) {
    if (!obj)
        return;
    Hushwell::PoolLibraryNode* node = m_poolLibrary ? m_poolLibrary->Find(obj->name()) : nullptr;
    if (node) {
        // False means the node did not take the object. It is then destroyed, or, under enforced
        // pooling, left alive while the error is thrown.
        if (node->Release(obj, transform()->position(), transform()->rotation()))
            return;
        if (m_enforcePooling)
            Fail(kOverdraw);
        Engine::Object::Destroy(obj);
        return;
    }
    // No node has this name. The object is destroyed if instantiation is allowed and otherwise
    // left as it is.
    if (m_allowInstantiation)
        Engine::Object::Destroy(obj);
}

// Only queues the object; even a delay of 0 waits for the next LateUpdate.
void ObjectPoolManager::Release(Engine::GameObject* obj, float time) {
    m_timedReleaseObjects.emplace_back(obj, time);
}

void ObjectPoolManager::LateUpdate() {
    const float dt = Engine::Time::deltaTime();
    // Runs backwards because entries are erased on the way: removing entry i shifts only those
    // already visited. With three entries i takes 2, 1, 0, and the test before the decrement stops
    // it without wrapping.
    for (std::size_t i = m_timedReleaseObjects.size(); i-- > 0;) {
        auto& entry = m_timedReleaseObjects[i];
        entry.SetCurrentTime(entry.CurrentTime() + dt);
        // With a delay of 0.5 and frames of 0.2 the waited time goes 0.2, 0.4, 0.6, so the release
        // comes on the third frame.
        if (entry.CurrentTime() < entry.Delay())
            continue;
        // Fetched before the erase, which invalidates `entry`. The erase in turn precedes Release,
        // which may throw; otherwise the entry would stay queued and be tried again.
        Engine::GameObject* obj = entry.GameObject();
        m_timedReleaseObjects.erase(m_timedReleaseObjects.begin() + static_cast<std::ptrdiff_t>(i));
        if (obj)
            Release(obj);  // an object destroyed meanwhile has nothing to give back
    }
}

void ObjectPoolManager::OnDisable() {
    if (m_poolLibrary)
        m_poolLibrary->Shutdown();
}

void ObjectPoolManager::Add(const Engine::ObjectTemplate& templ, const std::string& name,
                            int amount) {
    // Lets pools be added when no library was set, even before Start has run.
    if (!m_poolLibrary)
        m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
    if (!m_poolLibrary->m_pool)
        m_poolLibrary->m_pool = gameObject();
    m_poolLibrary->Add(templ, name, amount);
}

void ObjectPoolManager::Remove(const std::string& name) {
    if (!m_poolLibrary)
        return;
    m_poolLibrary->Remove(m_poolLibrary->Find(name));
}

// The Instantiate and Destroy methods go straight to the engine and leave the pool's nodes alone.
Engine::GameObject* ObjectPoolManager::Instantiate(const Engine::ObjectTemplate& templ) {
    return Engine::Templates::Instantiate(templ);
}

Engine::GameObject* ObjectPoolManager::Instantiate(const Engine::ObjectTemplate& templ,
                                                   const Engine::Vector3& position,
                                                   const Engine::Quaternion& rotation) {
    return Engine::Templates::Instantiate(templ, position, rotation);
}

Engine::GameObject* ObjectPoolManager::Instantiate(const std::string& path) {
    return Instantiate(path, Engine::Vector3(0), Engine::Quaternion(1, 0, 0, 0));
}

Engine::GameObject* ObjectPoolManager::Instantiate(const std::string& path,
                                                   const Engine::Vector3& position,
                                                   const Engine::Quaternion& rotation) {
    // An unknown path gives null here, not an exception.
    if (!Engine::Templates::Has(path))
        return nullptr;
    return Engine::Templates::Instantiate(path, position, rotation);
}

void ObjectPoolManager::Destroy(Engine::GameObject* obj) {
    Engine::Object::Destroy(obj);
}

// The engine does the waiting here; m_timedReleaseObjects is not involved.
void ObjectPoolManager::Destroy(Engine::GameObject* obj, float time) {
    Engine::Object::Destroy(obj, time);
}
