// Cost of the UI's per-frame work for a HUD-sized canvas: layout, draw-list build and
// pointer hit-testing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInput.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// A canvas with `panels` grid panels of 12 buttons, each with an icon and a label.
struct Hud {
    // Built before the constructor body runs, because every GameObject and system created there
    // needs a live runtime.
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    UiSystem* ui = nullptr;
    explicit Hud(int panels) {
        InstallSystems(*rt);
        ui = rt->GetSystem<UiSystem>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < panels; ++p) {
            GameObject* panel = GameObject::Create("panel");
            panel->transform()->SetParent(canvas->transform(), false);
            auto* prt = panel->AddComponent<RectTransform>();
            // Panels fill rows of four, with a step of 310 by 230 that leaves 10 units between
            // panels of 300 by 220. Panel 5, for example, gets column 1 and row 1 and is placed at
            // (330, 250).
            const int column = p % 4, row = p / 4;
            prt->SetAnchored({0, 0},
                             {20.0f + static_cast<float>(column) * 310.0f,
                              20.0f + static_cast<float>(row) * 230.0f},
                             {300, 220}, {0, 0});
            panel->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
            auto* grid = panel->AddComponent<GridLayoutGroup>();
            // Four cells with their gaps need 295 of the panel's 300 units and three rows need 220
            // of its 220, which leaves room for exactly the twelve buttons.
            grid->cellSize = {70, 70};
            grid->spacing = {5, 5};
            for (int i = 0; i < 12; ++i) {
                GameObject* b = GameObject::Create("button");
                b->transform()->SetParent(panel->transform(), false);
                b->AddComponent<RectTransform>();
                b->AddComponent<Image>();
                b->AddComponent<Button>();
                GameObject* label = GameObject::Create("label");
                label->transform()->SetParent(b->transform(), false);
                label->AddComponent<RectTransform>()->SetStretch();
                auto* t = label->AddComponent<Text>();
                // Mixes Latin letters, a digit and Cyrillic, so the text work covers both scripts.
                t->SetText("Item " + std::to_string(i) + " Очки");
                t->fontSize = 14;
                t->alignment = TextAnchor::MiddleCenter;
            }
        }
        // Runs one frame with no elapsed time, so the frame that follows construction is not part
        // of the timed loops.
        rt->Tick(0);
    }
};

void BM_UiDrawList(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    std::size_t vertices = 0;
    for (auto _ : state) {
        // No tick runs between iterations, so the same unchanged canvas is built again every time.
        const auto& list = hud.ui->BuildDrawList();
        vertices = list.Vertices().size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["elements"] = static_cast<double>(state.range(0) * 37 + 1);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UiDrawList)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        // Moves the pointer by 7.3 per cast and returns it to 0 once it has passed 1270, so
        // consecutive casts never test the same point.
        x = x > 1270 ? 0 : x + 7.3f;
        benchmark::DoNotOptimize(hud.ui->Raycast({x, 130}));
    }
}
BENCHMARK(BM_UiRaycast)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
