#pragma once
// GL in a hidden window for screenshot tests: the render system on a runtime, or nothing
// when there is no display. Tests then fail when a display is set (GL should work there)
// and skip otherwise (run them under xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace TestSupport {

inline Engine::Render::RenderSystem* AddHiddenGlRenderer(Engine::Runtime& runtime, int width,
                                                         int height) {
    Engine::Render::WindowSettings ws;
    ws.visible = false;
    ws.width = width;
    ws.height = height;
    auto window = Engine::Render::Window::Create(ws);
    std::unique_ptr<Engine::Render::Renderer> gl;
    if (window)
        gl = Engine::Render::CreateGlRenderer(*window);
    if (!gl)
        return nullptr;
    auto* render =
        runtime.AddSystem<Engine::Render::RenderSystem>(std::move(gl), std::move(window));
    render->SetFrameSize(width, height);
    return render;
}

}  // namespace TestSupport

// In SetUp or a test body: stop here unless GL started.
#define SNOUT_REQUIRE_GL(renderSystem)                               \
    do {                                                             \
        if (!(renderSystem)) {                                       \
            if (std::getenv("DISPLAY"))                              \
                FAIL() << "a display is set but GL could not start"; \
            GTEST_SKIP() << "no display: run under xvfb-run";        \
        }                                                            \
    } while (0)
