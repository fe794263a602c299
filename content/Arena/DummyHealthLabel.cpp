/*
 * Redraws the label on the dummy's health event rather than every frame; just the turn towards the
 * camera runs per frame.
 */
#include "content/Arena/DummyHealthLabel.h"

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace Content::Arena {

void DummyHealthLabel::Start() {
    // The flag stops a second subscription and tells OnDestroy whether there is one to remove.
    if (TargetDummy* d = dummy.get(); d && !subscribed_) {
        d->HealthChanged.Subscribe(this, &DummyHealthLabel::Refresh);
        subscribed_ = true;
    }
    // The event is raised only on a hit, so the starting health is drawn here.
    Refresh();
}

void DummyHealthLabel::LateUpdate() {
    const Engine::Render::Camera* cam = Engine::Render::Camera::main();
    if (!cam)
        return;
    Engine::Vector3 to = cam->transform()->position() - transform()->position();
    to.y = 0;
    // With the camera straight overhead no horizontal direction is left to normalize, so the last
    // rotation stays.
    if (Engine::SqrMagnitude(to) < 1e-6f)
        return;
    transform()->SetRotation(Engine::LookRotation(Engine::Normalized(to)));
}

void DummyHealthLabel::OnDestroy() {
    if (TargetDummy* d = dummy.get(); d && subscribed_)
        d->HealthChanged.Unsubscribe(this, &DummyHealthLabel::Refresh);
    subscribed_ = false;
}

void DummyHealthLabel::Refresh() {
    const TargetDummy* d = dummy.get();
    if (!d)
        return;
    const float max = d->maxHealth > 0 ? d->maxHealth : 1.0f;
    const float f = std::isfinite(d->health) ? Engine::Mathf::Clamp01(d->health / max) : 0.0f;
    if (Engine::Render::TextMesh* t = text.get()) {
        // Rounded up, so 0.4 health shows as 1, not 0, while the dummy still lives.
        t->text = std::to_string(static_cast<int>(std::ceil(std::max(d->health, 0.0f)))) + " / " +
                  std::to_string(static_cast<int>(std::ceil(d->maxHealth)));
        t->color = Engine::Color(1.0f - f * 0.8f, 0.25f + 0.75f * f, 0.2f);
    }
    if (Engine::Transform* b = bar.get()) {
        // Shrinks towards its left end as seen from the camera (the label faces it).
        b->SetLocalScale({std::max(f, 0.001f), 1, 1});
        Engine::Vector3 p = b->localPosition();
        // At half health and barLength 1 the shift is 0.25, which holds one end in place.
        p.x = barLength * (1.0f - f) / 2;
        b->SetLocalPosition(p);
    }
}

}  // namespace Content::Arena
