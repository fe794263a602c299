/*
 * Keeps a tree of local poses and derives world values from it when asked. Each local setter
 * stores its field and calls MarkDirty, which flags the whole subtree; the cached matrix is
 * rebuilt at the next read, the parent's first. The world setters convert through the parent and
 * end in the local setters, so the finite checks there cover both. parent_ and children_ mirror
 * each other and are relinked together in SetParent.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

// A child that is already dirty is still visited, because version_ has to rise on every change for
// those who compare it.
void Transform::MarkDirty() {
    worldDirty_ = true;
    ++version_;
    ++changeCount_;
    for (Transform* c : children_)
        c->MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Translation * rotation * scale written out: the rotation's columns scaled, the
        // position last (two 4x4 products saved, the same values).
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        Matrix4 local(1.0f);
        local[0] = Vector4(r[0] * localScale_.x, 0);
        local[1] = Vector4(r[1] * localScale_.y, 0);
        local[2] = Vector4(r[2] * localScale_.z, 0);
        local[3] = Vector4(localPosition_, 1);
        // The recursion ends at the first clean ancestor. A change above flags everything below
        // it, so a clean transform has no dirty ancestor.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    if (!parent_)
        return localPosition_;
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Multiplies each parent on the left, up to the root. Working from quaternions keeps scale out
    // of the result.
    for (const Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (!IsFinite(p)) {
        Log::Warning("Ignored a non-finite position for '" + gameObject()->name() + "'");
        return;
    }
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) {
        Log::Warning("Ignored a non-finite rotation for '" + gameObject()->name() + "'");
        return;
    }
    const float len = glm::length(q);
    // Stored at unit length; a quaternion too short to normalise becomes the identity.
    localRotation_ = len > 1e-6f ? q / len : Quaternion(1, 0, 0, 0);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (!IsFinite(s))
        return;
    localScale_ = s;
    MarkDirty();
}

void Transform::SetPosition(const Vector3& p) {
    if (!parent_)
        return SetLocalPosition(p);
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    SetLocalPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)));
}

void Transform::SetRotation(const Quaternion& q) {
    if (!parent_)
        return SetLocalRotation(q);
    SetLocalRotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length is in world units.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& eulerDeg, bool worldSpace) {
    const Quaternion r = Euler(eulerDeg);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    const Vector3 dir = worldPoint - position();
    if (SqrMagnitude(dir) < 1e-12f)
        return;
    SetRotation(LookRotation(dir, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != head)
            continue;
        if (slash == std::string::npos)
            return c;
        // A failed subpath moves on to the next child of the same name instead of ending the
        // search.
        if (Transform* t = c->Find(path.substr(slash + 1)))
            return t;
    }
    return nullptr;
}

// Starts at this, so a transform counts as its own child; SetParent relies on that to refuse
// parenting to itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the erase, when the list is one shorter: with three children, index 9 becomes
    // 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot parent '" + gameObject()->name() + "' under its own child");
        return;
    }
    // World values must be read before the relink, as they are computed through parent_.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    ++parentChangeCount_;
    if (parent_)
        std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    GameObject* go = gameObject();
    if (newParent && newParent->gameObject()->scene() != go->scene())
        go->MoveToScene(newParent->gameObject()->scene());
    if (worldPositionStays) {
        MarkDirty();
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // Divides the parent's scale out: world 2 under a parent of 4 gives local 0.5. A zero
        // parent axis keeps the world value and avoids dividing by zero.
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even after the setters above, since localScale_ was written directly; without
    // worldPositionStays it is the call that flags the subtree.
    MarkDirty();
    go->UpdateActiveInHierarchy(newParent ? newParent->gameObject()->activeInHierarchy() : true);
}

void Transform::DestroyNow() {}

}  // namespace Engine
