/*
 * Builds the "demo" scene in code and registers its builder under that name. BuildDemoScene sets
 * up the localization service, render settings, light and camera, then places the props through
 * Prop, and ends with the on-screen controls and BuildHud. The objects are created in the scene
 * passed in, and the registration at the end of the file runs when the collected content
 * registrations are called.
 */
#include "content/Demo/DemoScene.h"

#include "content/Common/OnScreenControls.h"
#include "content/Common/UiSprites.h"
#include "content/ContentRegistry.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Menu/SettingsPanel.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {
namespace {
using namespace Engine;

// Props share the default material and differ by tint, so equal meshes batch together.
Render::MeshRenderer* Prop(Scene& scene, const std::string& name, Render::MeshPtr mesh, Color color,
                           Vector3 position, Vector3 eulerDeg = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name, &scene);
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(Euler(eulerDeg));
    // The null material selects the shared default. Giving a prop its own material here would take
    // it out of the batching, so the colour is set on the renderer instead.
    auto* r = go->AddComponent<Render::MeshRenderer>(std::move(mesh), nullptr);
    r->color = color;
    return r;
}

// Lays out the title, subtitle, bar and settings button on one canvas that stretches over its
// whole area. Offsets on the vertical axis grow downwards from the top edge, so the larger y of
// the subtitle puts it under the title.
void BuildHud(Scene& scene) {
    GameObject* canvasGo = GameObject::Create("HudCanvas", &scene);
    canvasGo->AddComponent<UI::Canvas>()->sortOrder = 1;
    canvasGo->AddComponent<UI::RectTransform>()->SetStretch();

    auto* title = MakeUiRect("Title", canvasGo, {0.5f, 0}, {0, 24}, {900, 70}, {0.5f, 0});
    auto* t = title->gameObject()->AddComponent<UI::Text>();
    t->SetText("Snoutbreaker");
    t->fontSize = 56;
    t->alignment = UI::TextAnchor::MiddleCenter;
    t->color = Color(1, 1, 1, 1);
    auto* subtitle = MakeUiRect("Subtitle", canvasGo, {0.5f, 0}, {0, 92}, {900, 44}, {0.5f, 0});
    auto* s = subtitle->gameObject()->AddComponent<UI::Text>();
    s->SetText("Робот-свинья крушит город");
    s->fontSize = 34;
    s->alignment = UI::TextAnchor::MiddleCenter;
    s->color = Color(1.0f, 0.9f, 0.35f, 1);

    // A health bar: dark back, filled front.
    auto* back = MakeUiRect("BarBack", canvasGo, {0, 0}, {24, 24}, {320, 30}, {0, 0});
    back->gameObject()->AddComponent<UI::Image>()->color = Color(0, 0, 0, 0.45f);
    // The fill is a child of the back and leaves a border of 4 units on each side: 320 - 2 * 4 =
    // 312 wide and 30 - 2 * 4 = 22 high. Change both sizes together.
    auto* fill = MakeUiRect("BarFill", back->gameObject(), {0, 0}, {4, 4}, {312, 22}, {0, 0});
    auto* img = fill->gameObject()->AddComponent<UI::Image>();
    img->color = Color(0.35f, 0.9f, 0.3f, 1);
    img->type = UI::ImageType::Filled;
    // A fixed sample value: 70 percent of the fill image is shown, and no code here updates it.
    img->SetFillAmount(0.7f);

    // Settings: a gear at the top right opens and closes the panel.
    SettingsPanel panel = BuildSettingsPanel(canvasGo->transform());
    // The panel starts hidden, so the first click on the gear opens it.
    panel.root->SetActive(false);
    auto* gear = MakeUiRect("SettingsButton", canvasGo, {1, 0}, {-60, 60}, {84, 84});
    auto* gearImg = gear->gameObject()->AddComponent<UI::Image>();
    gearImg->sprite = UiSprites::Gear();
    gearImg->color = Color(1, 1, 1, 0.9f);
    // The listener captures a Ref by value, not a raw pointer, and asks it for the object on each
    // click. If the panel is gone, get gives null and the click does nothing.
    Ref<GameObject> panelRef(panel.root);
    gear->gameObject()->AddComponent<UI::Button>()->onClick.AddListener([panelRef] {
        if (GameObject* p = panelRef.get())
            p->SetActive(!p->activeSelf());
    });
}

}  // namespace

void BuildDemoScene(Scene& scene) {
    // Comes first so that the service is there before the settings panel and other UI are built.
    EnsureLocalizationService(&scene);
    GameObject* settings = GameObject::Create("RenderSettings", &scene);
    settings->AddComponent<Render::RenderSettings>();

    GameObject* sun = GameObject::Create("Sun", &scene);
    sun->transform()->SetRotation(Euler(50, -35, 0));
    auto* light = sun->AddComponent<Render::Light>();
    light->intensity = 1.1f;
    light->color = Color(1.0f, 0.96f, 0.88f);

    GameObject* cam = GameObject::Create("Main Camera", &scene);
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 6.5f, -12});
    // From this position the view drops 5.5 units over 14 units of depth, about 21 degrees below
    // the horizon, which keeps the props near the origin in view.
    cam->transform()->LookAt({0, 1, 2});
    // The ground reaches 200 units from the origin, so its farthest corners are about 292 units
    // from the camera, just inside the 300 limit. A larger ground or a camera further back needs a
    // new value.
    cam->AddComponent<Render::Camera>()->farClipPlane = 300;

    // Flat ground casts no shadow; it would fill the whole shadow map every frame.
    Prop(scene, "Ground", Render::MakePlane(400, 400, Color::White()), Color(0.38f, 0.72f, 0.33f),
         {0, 0, 0})
        ->castShadows = false;
    // The box is 0.02 thick with its centre at 0.01, so its top lies 0.02 above the ground. At the
    // same height the two surfaces would flicker against each other.
    Prop(scene, "Road", Render::MakeBox({6, 0.02f, 400}), Color(0.26f, 0.27f, 0.3f), {0, 0.01f, 0})
        ->castShadows = false;
    // Each of the props below gets a y of half its height, so that it stands on the ground: the
    // crate is 1.6 high and sits at 0.8, the tower is 9 high and sits at 4.5. Change the two
    // numbers together.
    Prop(scene, "Crate", Render::MakeBox({1.6f, 1.6f, 1.6f}), Color(0.93f, 0.55f, 0.18f),
         {-4, 0.8f, 2}, {0, 25, 0});
    Prop(scene, "Ball", Render::MakeSphere(1.0f, 16, 12), Color(0.9f, 0.2f, 0.35f),
         {-1.2f, 1.0f, 4});
    Prop(scene, "Barrel", Render::MakeCylinder(0.7f, 1.8f, 14), Color(0.2f, 0.55f, 0.95f),
         {1.8f, 0.9f, 3});
    Prop(scene, "Cone", Render::MakeCone(0.6f, 1.4f, 14), Color(1.0f, 0.5f, 0.1f), {4.2f, 0.7f, 1});
    Prop(scene, "Capsule", Render::MakeCapsule(0.5f, 2.0f, 12), Color(0.6f, 0.35f, 0.9f),
         {3.5f, 1.0f, 6});
    Prop(scene, "Block", Render::MakeRoundedBox({3, 5, 3}, 0.25f), Color(0.85f, 0.85f, 0.8f),
         {-6, 2.5f, 9});
    Prop(scene, "Tower", Render::MakeBox({3, 9, 3}), Color(0.55f, 0.6f, 0.7f), {7, 4.5f, 12});

    BuildOnScreenControls(scene);
    BuildHud(scene);
}

namespace {
// Static initialization only stores this lambda in the registry. The scene name becomes known when
// Content::RegisterAll runs it.
SNOUT_CONTENT_REGISTRATION([] { SceneManager::RegisterScene("demo", BuildDemoScene); });
}

}  // namespace Content
