/*
 * Base class for UI tests on top of the shared runtime fixture. SetUp fills the system and canvas
 * pointers, Element and ButtonAt hang objects under that canvas, and the pointer helpers inject
 * one event and run one frame, so a test can check the effect right after the call.
 */
#pragma once
// A runtime with the input (bound to the test map), tween and UI systems, a canvas at
// 1280x720, and helpers that press and release injected pointers the way a finger would.
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInput.h"
#include "support/TestInputMap.h"
#include "support/TestRuntime.h"

class UiTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        // The base set-up comes before the first use of runtime. A derived fixture that overrides
        // SetUp has to call this one first, since the pointers below are null until then.
        RuntimeTest::SetUp();
        Engine::UI::InstallSystems(*runtime);
        ui = runtime->GetSystem<Engine::UI::UiSystem>();
        input = runtime->GetSystem<Engine::InputSystem>();
        input->State().SetMap(TestSupport::TestInputMap());
        ui->SetScreenSize(1280, 720);
        canvasObject = Engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    }

    // A child element pinned at the canvas top-left: rect (x, y, w, h) in canvas units.
    Engine::UI::RectTransform* Element(const std::string& name, float x, float y, float w, float h,
                                       Engine::GameObject* parent = nullptr) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : canvasObject)->transform(), false);
        auto* rt = go->AddComponent<Engine::UI::RectTransform>();
        // Anchor and pivot are both the top-left corner, so with a parent given x and y count from
        // that parent's corner, not the canvas's.
        rt->SetAnchored({0, 0}, {x, y}, {w, h}, {0, 0});
        return rt;
    }
    Engine::UI::Button* ButtonAt(const std::string& name, float x, float y, float w, float h,
                                 Engine::GameObject* parent = nullptr) {
        auto* rt = Element(name, x, y, w, h, parent);
        rt->gameObject()->AddComponent<Engine::UI::Image>();
        return rt->gameObject()->AddComponent<Engine::UI::Button>();
    }

    // The point goes to the input state as it is, with no canvas scaling. Different finger numbers
    // let a test hold several pointers at once.
    void Down(float x, float y, int finger = 0) {
        input->State().InjectPointer(finger, Engine::PointerPhase::Down, {x, y});
        Tick();
    }
    void Move(float x, float y, int finger = 0) {
        input->State().InjectPointer(finger, Engine::PointerPhase::Move, {x, y});
        Tick();
    }
    void Up(float x, float y, int finger = 0) {
        input->State().InjectPointer(finger, Engine::PointerPhase::Up, {x, y});
        Tick();
    }
    // Press and release fall in two separate frames, both with finger 0.
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }

    Engine::UI::UiSystem* ui = nullptr;
    Engine::InputSystem* input = nullptr;
    Engine::GameObject* canvasObject = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
};
