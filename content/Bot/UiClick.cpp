/*
 * Taps a button, found by its object name, through the same pointer input a finger uses.
 * FindButton picks a candidate, CanClick casts a UI ray at its middle to see what a touch would
 * hit, and Click repeats that test before it injects the press, so a covered button gets none.
 */
#include "content/Bot/UiClick.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Content::Bot {
namespace {

bool Middle(const Engine::UI::Button* button, Engine::Vector2& at) {
    const auto* rect = button->GetComponent<Engine::UI::RectTransform>();
    if (!rect)
        return false;
    const Engine::Render::Rect r = rect->ScreenRect();
    // A rectangle without area has no middle to press; written this way round, the test turns down
    // NaN sizes as well.
    if (!(r.width > 0 && r.height > 0))
        return false;
    at = Engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    return true;
}

}  // namespace

Engine::UI::Button* FindButton(std::string_view name, const Engine::GameObject* root) {
    Engine::UI::Button* first = nullptr;
    for (auto* b : Engine::FindObjectsOfType<Engine::UI::Button>()) {
        if (b->gameObject()->name() != name)
            continue;
        if (root && !b->transform()->IsChildOf(root->transform()))
            continue;
        if (CanClick(b))
            return b;
        // Kept as a fallback, so a caller can tell a button that cannot be tapped yet from one
        // that is not there.
        if (!first)
            first = b;
    }
    return first;
}

bool CanClick(const Engine::UI::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->enabled() ||
        !button->interactable())
        return false;
    Engine::Vector2 at;
    auto* ui = Engine::UI::UiSystem::Get();
    if (!ui || !Middle(button, at))
        return false;
    // The element hit must be the button or lie inside it (its caption).
    const Engine::GameObject* hit = ui->Raycast(at);
    return hit && hit->transform()->IsChildOf(button->transform());
}

bool Click(Engine::UI::Button* button) {
    auto* input = Engine::InputSystem::Get();
    Engine::Vector2 at;
    if (!input || !CanClick(button) || !Middle(button, at))
        return false;
    // Down must come before Up, on the same finger and spot, for the pair to make a click.
    input->State().InjectPointer(kBotFinger, Engine::PointerPhase::Down, at);
    input->State().InjectPointer(kBotFinger, Engine::PointerPhase::Up, at);
    return true;
}

}  // namespace Content::Bot
