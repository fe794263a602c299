#pragma once
// Presses on-screen buttons the way a finger does: a pointer goes down and up over the
// button's middle, and the UI routes the press and the click as it would a touch. Bots use it
// so that what they press is what a player could press (nothing hidden or covered) and so
// that a recording of the input replays their play.
#include <string_view>

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
}

namespace Content::Bot {

// The injected finger the bots press with.
inline constexpr int kBotFinger = 0;

// The active button of that object name, searched under `root` (or in every loaded scene),
// or nullptr. Among several, the first that a tap would reach wins.
Engine::UI::Button* FindButton(std::string_view name, const Engine::GameObject* root = nullptr);

// True when a tap on the button's middle would reach it: active, interactable and on top.
bool CanClick(const Engine::UI::Button* button);

// Queues a tap on the button's middle for the next frame; false (nothing queued) when the
// tap would not reach it.
bool Click(Engine::UI::Button* button);

}  // namespace Content::Bot
