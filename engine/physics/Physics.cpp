/*
 * Answers scene queries by asking up to two physics worlds in turn, the active scene's and the
 * persistent scene's, and merging what they return. One process-wide record holds the layer
 * matrix, gravity and the trigger default. The setters change that record and touch no world: a
 * world compares the matrix version and gravity with its own copies when it next prepares a step,
 * and catches up then. Without a current runtime there are no worlds, so queries find nothing
 * while the settings still work.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

struct Settings {
    std::array<std::uint32_t, 32> collides;  // bit b of row a: layers a and b collide
    unsigned long matrixVersion = 1;
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    Settings() { collides.fill(0xffffffffu); }
};

// Built on first use, so code that runs during static initialisation can reach the settings too.
Settings& S() {
    static Settings s;
    return s;
}

// Worlds of the loaded scenes: the active one first, then the kept-across-loads one. A fixed
// pair rather than a list, so that a query allocates nothing to find them.
struct WorldList {
    std::array<PhysicsWorld*, 2> items{};
    std::size_t count = 0;
    PhysicsWorld* const* begin() const { return items.data(); }
    PhysicsWorld* const* end() const { return items.data() + count; }
};

WorldList Worlds() {
    WorldList out;
    if (!Runtime::HasCurrent())
        return out;
    Runtime& rt = Runtime::Current();
    // Two scenes are visited, so count cannot pass the two slots. A scene that is null or has no
    // physics world yet is left out and the query goes on with the other.
    for (Scene* s : {rt.activeScene(), rt.persistentScene()})
        if (s)
            if (PhysicsWorld* w = PhysicsWorld::Find(*s))
                out.items[out.count++] = w;
    return out;
}

void SortHits(std::vector<RaycastHit>& hits) {
    SortHitsByDistance(hits);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int LayerMask::GetMask(std::initializer_list<std::string> layerNames) {
    int mask = 0;
    for (const std::string& n : layerNames) {
        const int layer = GameObject::NameToLayer(n);
        if (layer >= 0)
            mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(const std::string& name) {
    return GameObject::NameToLayer(name);
}
std::string LayerMask::LayerToName(int layer) {
    return GameObject::LayerToName(layer);
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    if (!collider)
        return nullptr;
    // A collider that belongs to a body reports the body's transform, which may sit on a parent of
    // the object that carries the collider.
    if (Rigidbody* rb = collider->attachedRigidbody())
        return rb->transform();
    return collider->transform();
}

// ---------------------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                      float maxDistance, LayerMask layerMask, QueryTriggerInteraction qti) {
    bool any = false;
    RaycastHit best;
    for (PhysicsWorld* w : Worlds()) {
        RaycastHit h;
        // The strict comparison keeps the first world's hit when distances are equal, which makes
        // the active scene win ties. On a miss the caller's hit is left unwritten.
        if (w->Raycast(origin, direction, &h, maxDistance, layerMask, qti) &&
            (!any || h.distance < best.distance)) {
            best = h;
            any = true;
        }
    }
    if (any && hit)
        *hit = best;
    return any;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction qti) {
    std::vector<RaycastHit> out;
    for (PhysicsWorld* w : Worlds())
        w->RaycastAll(origin, direction, maxDistance, layerMask, qti, out);
    // Each world appends its own hits, so distances 1 and 5 from the first world and 3 from the
    // second need this sort to come out as 1, 3, 5.
    SortHits(out);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius,
                                              LayerMask layerMask, QueryTriggerInteraction qti) {
    std::vector<Collider*> out;
    for (PhysicsWorld* w : Worlds())
        w->OverlapSphere(position, radius, layerMask, qti, out);
    return out;
}

bool Physics::CheckSphere(const Vector3& position, float radius, LayerMask layerMask,
                          QueryTriggerInteraction qti) {
    std::vector<Collider*> out;
    for (PhysicsWorld* w : Worlds()) {
        w->OverlapSphere(position, radius, layerMask, qti, out);
        if (!out.empty())
            return true;
    }
    return false;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius,
                                               const Vector3& direction, float maxDistance,
                                               LayerMask layerMask, QueryTriggerInteraction qti) {
    std::vector<RaycastHit> out;
    SphereCastAll(origin, radius, direction, maxDistance, layerMask, qti, out);
    return out;
}

void Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                            float maxDistance, LayerMask layerMask, QueryTriggerInteraction qti,
                            std::vector<RaycastHit>& hits) {
    hits.clear();
    for (PhysicsWorld* w : Worlds())
        w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, qti, hits);
    SortHits(hits);
}

// ---------------------------------------------------------------------------------------------

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("IgnoreLayerCollision: layers " + std::to_string(a) + " and " +
                     std::to_string(b) + " must be in 0..31");
        return;
    }
    Settings& s = S();
    // A version bump makes a world re-insert its objects at its next flush, so a request that
    // changes nothing stops before it.
    const bool was = GetIgnoreLayerCollision(a, b);
    if (was == ignore)
        return;
    // ba is the bit of b for row a, and bb the bit of a for row b. Ignoring layers 3 and 5 clears
    // bit 5 of row 3 and bit 3 of row 5, which keeps the matrix symmetric. With a equal to b both
    // edits land on the same bit.
    const std::uint32_t ba = 1u << b, bb = 1u << a;
    if (ignore) {
        s.collides[static_cast<std::size_t>(a)] &= ~ba;
        s.collides[static_cast<std::size_t>(b)] &= ~bb;
    } else {
        s.collides[static_cast<std::size_t>(a)] |= ba;
        s.collides[static_cast<std::size_t>(b)] |= bb;
    }
    ++s.matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !LayersCollide(a, b);
}

bool Physics::LayersCollide(int a, int b) {
    // Out-of-range layers collide with nothing, so GetIgnoreLayerCollision answers true for them.
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (S().collides[static_cast<std::size_t>(a)] >> b) & 1u;
}

unsigned long Physics::matrixVersion() {
    return S().matrixVersion;
}

void Physics::ResetSettings() {
    Settings& s = S();
    s.collides.fill(0xffffffffu);
    // Counts as a change even if the matrix was already full, so worlds refresh their pairs once
    // more.
    ++s.matrixVersion;
    s.gravity = Vector3(0, -9.81f, 0);
    s.queriesHitTriggers = true;
}

Vector3 Physics::gravity() {
    return S().gravity;
}

void Physics::SetGravity(const Vector3& g) {
    if (!IsFinite(g)) {
        Log::Warning("Physics: ignored a non-finite gravity");
        return;
    }
    S().gravity = g;
}

bool Physics::queriesHitTriggers() {
    return S().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    S().queriesHitTriggers = value;
}

void Physics::SyncTransforms() {
    for (PhysicsWorld* w : Worlds())
        w->SyncTransforms();
}

void Physics::DebugDraw(PhysicsDebugDraw& out) {
    for (PhysicsWorld* w : Worlds())
        w->DebugDraw(out);
}

}  // namespace Engine
