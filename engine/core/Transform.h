#pragma once
// Position, rotation and scale relative to a parent; world values are derived on demand.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays (the default), as engines usually do.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path "a/b/c".
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Euler(deg)); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Euler(deg)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return glm::inverse(rotation()) * d;
    }

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDeg, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vec3::up);

    // Bumped on every change of this transform or an ancestor; lets systems (physics,
    // renderer) notice moves made by game code.
    unsigned long version() const { return version_; }
    // Bumped by every transform change, layer change or scene move anywhere: a system that
    // saw the same count last time has nothing to re-read (a sleeping world skips its walk).
    static unsigned long ChangeCount() { return changeCount_; }
    // Bumped by every change of parent anywhere: what hangs under what is as it was while
    // this count stays the same.
    static unsigned long ParentChangeCount() { return parentChangeCount_; }

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    void MarkDirty();
    static void NoteChange() { ++changeCount_; }
    static inline unsigned long changeCount_ = 0;
    static inline unsigned long parentChangeCount_ = 0;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{1.0f};
    mutable bool worldDirty_ = true;
    unsigned long version_ = 0;
};

}  // namespace Engine
