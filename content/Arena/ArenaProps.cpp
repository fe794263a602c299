/*
 * Makes the arena's props in code from simple shapes, and registers the templates for the
 * bazooka's rocket and its explosion. Most props start from Block, which supplies the object, box
 * collider and tag. A prop with its own shape passes a clear colour to Block and then adds one
 * merged mesh to the same object, while extra looks such as caps, windows and slats go on child
 * objects that have no collider. Positions given to Block are box centres, so a prop stands on the
 * ground when its y is half its height.
 */
#include "content/Arena/ArenaProps.h"

#include "game/Localization/UILocalization.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/Arena/DummyHealthLabel.h"
#include "content/Arena/TargetDummy.h"
#include "content/Common/ParticlePresets.h"
#include "content/Pig/PigTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/Game/Player/BazookaBullet.h"
#include "game/Localization/UILocalization.h"

namespace Content::Arena {

using namespace Engine;
using Render::MeshBuilder;
using Render::MeshRenderer;

namespace {

// Multiplying At(p) by a rotation on its right turns the shape first and moves it afterwards.
Matrix4 At(const Vector3& p) {
    return glm::translate(Matrix4(1), p);
}

// Makes a child for looks only, with no collider. A null mesh leaves a bare node, used for text,
// particles or a renderer with its own material.
GameObject* Visual(GameObject* parent, const std::string& name, const Vector3& local,
                   Render::MeshPtr mesh) {
    GameObject* go = GameObject::Create(name, parent->scene());
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(local);
    if (mesh)
        go->AddComponent<MeshRenderer>(std::move(mesh), nullptr);
    return go;
}

// Emits half of the given colour: 0.2, 0.8, 0.2 becomes 0.1, 0.4, 0.1. The colour's alpha is not
// used.
Render::MaterialPtr Glow(const Color& c) {
    auto m = Render::MakeMaterial(Color::White());
    m->emissive = Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f);
    return m;
}

}  // namespace

GameObject* Block(Scene& s, const std::string& name, const Vector3& at, const Vector3& size,
                  const Color& color, const Vector3& euler, const std::string& tag) {
    GameObject* go = GameObject::Create(name, &s);
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(Euler(euler));
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->SetTag(tag);
    // A clear colour means collider only. Callers that use it add their own MeshRenderer, so
    // drawing a box here too would give the object two.
    if (color.a > 0)
        go->AddComponent<MeshRenderer>(Render::MakeBox(size, color), nullptr);
    return go;
}

GameObject* Ground(Scene& s, float size, float tile, int layer) {
    // A centre at -0.5 with height 1 puts the collider's top at y = 0.
    GameObject* go = Block(s, "Ground", {0, -0.5f, 0}, {size, 1, size}, Color::Clear());
    go->SetLayer(layer);
    MeshBuilder b;
    // The division is cut to a whole number: size 60 with tile 2 gives 30 tiles a side. If tile
    // does not divide size, a strip along the +X and +Z edges is left without checker.
    const int n = static_cast<int>(size / tile);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Tile centres start half a tile in from the edge, running from -29 to 29 for size 60
            // and tile 2.
            const float cx = -size / 2 + tile * (static_cast<float>(x) + 0.5f);
            const float cz = -size / 2 + tile * (static_cast<float>(z) + 0.5f);
            // Local height 0.5 is world y = 0, level with the collider's top.
            b.Plane(tile, tile, (x + z) % 2 ? Palette::kGrassA : Palette::kGrassB,
                    At({cx, 0.5f, cz}));
        }
    // The body's top is at local 0.48, 0.02 under the checker, so the two surfaces do not flicker
    // against each other. Its bottom still meets the collider's at -0.5.
    b.Box({size, 0.98f, size}, Palette::kGrassB, At({0, -0.01f, 0}));
    go->AddComponent<MeshRenderer>(b.Build("ArenaGround"), nullptr)->castShadows = false;
    return go;
}

GameObject* Wall(Scene& s, const std::string& name, const Vector3& at, const Vector3& size) {
    GameObject* go = Block(s, name, at, size, Palette::kWall);
    // The cap rests on the wall's top and hangs over by 0.1 on each side. It has no collider, so
    // the solid part ends 0.2 below the visible top.
    Visual(go, "Cap", {0, size.y / 2 + 0.1f, 0},
           Render::MakeBox({size.x + 0.2f, 0.2f, size.z + 0.2f}, Palette::kWallTop));
    return go;
}

GameObject* Building(Scene& s, const Vector3& at, const Vector3& size) {
    GameObject* go = Block(s, "Building", at, size, Palette::kBrick, {0, 0, 0}, "Building");
    MeshBuilder w;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            // Centres each window in a quarter of the width: for size 10, at -3.75, -1.25, 1.25
            // and 3.75.
            const float x = -size.x / 2 + size.x * (static_cast<float>(col) + 0.5f) / 4;
            // For height 6 the two rows land at about -1.36 and 1.36, symmetrical about the
            // middle.
            const float y = -size.y / 2 + size.y * (static_cast<float>(row) + 0.6f) / 2.2f;
            // Windows go on the -Z face only. Each sinks 0.01 into the wall and stands out 0.09,
            // so no face lies in the wall's plane.
            w.Box({1.2f, 1.2f, 0.1f}, Palette::kWindow, At({x, y, -size.z / 2 - 0.04f}));
            // The sill's top edge, at y - 0.6, meets the window's bottom edge.
            w.Box({1.4f, 0.12f, 0.16f}, Palette::kWallTop, At({x, y - 0.66f, -size.z / 2 - 0.06f}));
        }
    w.Box({size.x + 0.3f, 0.3f, size.z + 0.3f}, Palette::kWallTop, At({0, size.y / 2, 0}));
    Visual(go, "Windows", {0, 0, 0}, w.Build("BuildingWindows"));
    return go;
}

GameObject* Crate(Scene& s, const std::string& name, const Vector3& at) {
    GameObject* go = Block(s, name, at, {1, 1, 1}, Palette::kWood, {0, 0, 0}, "Destructible");
    MeshBuilder b;  // dark edge slats on every face
    // The two signs pick one of the four parallel edges, and the three boxes cover the three axes,
    // making 12 slats. A slat reaches 0.47 + 0.05 = 0.52, just proud of the crate's face at 0.5,
    // and its length of 1.04 ends flush with the others.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            b.Box({1.04f, 0.1f, 0.1f}, Palette::kWoodDark, At({0, sy * 0.47f, sx * 0.47f}));
            b.Box({0.1f, 1.04f, 0.1f}, Palette::kWoodDark, At({sx * 0.47f, 0, sy * 0.47f}));
            b.Box({0.1f, 0.1f, 1.04f}, Palette::kWoodDark, At({sx * 0.47f, sy * 0.47f, 0}));
        }
    Visual(go, "Slats", {0, 0, 0}, b.Build("CrateSlats"));
    return go;
}

GameObject* Dummy(Scene& s, const std::string& name, const Vector3& at) {
    // The collider is a plain box. The cross arm, 0.9 wide, and the top of the head, at 0.77,
    // reach outside it.
    GameObject* go = Block(s, name, at, {0.6f, 1.2f, 0.6f}, Color::Clear());
    auto* dummy = go->AddComponent<TargetDummy>();
    MeshBuilder b;  // post, stuffed body, head and a red target on the front
    b.Cylinder(0.07f, 0.5f, 6, Palette::kWoodDark, At({0, -0.35f, 0}));
    b.Box({0.7f, 0.12f, 0.7f}, Palette::kWoodDark, At({0, -0.56f, 0}));
    b.RoundedBox({0.56f, 0.6f, 0.4f}, 0.1f, 1, Palette::kDummy, At({0, 0.15f, 0}));
    b.Sphere(0.17f, 8, 5, Palette::kDummy, At({0, 0.6f, 0}));
    b.Box({0.9f, 0.1f, 0.1f}, Palette::kWoodDark, At({0, 0.3f, 0}));
    // Radii 0.22, 0.15 and 0.08 in red, cream and red make the rings. Each disc sits 0.01 further
    // out so that the smaller one shows, and the rotation turns the cylinder's axis from Y to Z.
    for (int i = 0; i < 3; ++i)
        b.Cylinder(0.22f - 0.07f * static_cast<float>(i), 0.03f, 10,
                   i % 2 ? Palette::kDummy : Palette::kTarget,
                   At({0, 0.15f, -0.21f - 0.01f * static_cast<float>(i)}) *
                       glm::rotate(Matrix4(1), glm::radians(90.0f), Vector3(1, 0, 0)));
    go->AddComponent<MeshRenderer>(b.Build("Dummy"), nullptr);

    GameObject* label = Visual(go, "HealthLabel", {0, 1.15f, 0}, nullptr);
    auto* text = label->AddComponent<Render::TextMesh>();
    text->characterSize = 0.32f;
    // Added before the bar meshes because its barLength sizes them both.
    auto* hl = label->AddComponent<DummyHealthLabel>();
    hl->dummy = dummy;
    hl->text = text;
    // The backing is 0.08 longer and 0.04 taller than the bar, which leaves a dark frame around
    // it.
    Visual(label, "BarBack", {0, -0.28f, 0.01f},
           Render::MakeBox({hl->barLength + 0.08f, 0.14f, 0.02f}, Color(0.1f, 0.1f, 0.12f)))
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    // The bar has its own node so that the health label can change its transform without touching
    // the backing or the text.
    GameObject* bar = Visual(label, "Bar", {0, -0.28f, 0.03f}, nullptr);
    bar->AddComponent<MeshRenderer>(
           Render::MakeBox({hl->barLength, 0.1f, 0.03f}, Color(0.25f, 0.95f, 0.3f)),
           Glow(Color(0.2f, 0.8f, 0.2f)))
        ->castShadows = false;
    hl->bar = bar->transform();
    return go;
}

GameObject* Barrel(Scene& s, const std::string& name, const Vector3& at) {
    // The box collider encloses the round barrel, so its corners reach about 0.57 from the axis
    // where the drawn side ends at 0.4.
    GameObject* go =
        Block(s, name, at, {0.8f, 1.1f, 0.8f}, Color::Clear(), {0, 0, 0}, "Destructible");
    MeshBuilder b;
    b.Cylinder(0.4f, 1.1f, 14, Palette::kBarrel);
    for (float y : {-0.4f, 0.0f, 0.4f})
        b.Cylinder(0.42f, 0.06f, 14, Palette::kBarrelHoop, At({0, y, 0}));
    b.Cylinder(0.3f, 0.02f, 12, Palette::kBarrelHoop, At({0, 0.55f, 0}));
    go->AddComponent<MeshRenderer>(b.Build("Barrel"), nullptr);
    return go;
}

GameObject* Cone(Scene& s, const std::string& name, const Vector3& at) {
    GameObject* go =
        Block(s, name, at, {0.5f, 0.8f, 0.5f}, Color::Clear(), {0, 0, 0}, "Destructible");
    MeshBuilder b;
    b.Box({0.56f, 0.06f, 0.56f}, Palette::kCone, At({0, -0.37f, 0}));
    b.Cone(0.24f, 0.74f, 12, Palette::kCone, At({0, 0.0f, 0}));
    // The white bands are cylinders slightly wider than the cone at their height. Here the cone's
    // radius is about 0.14 against 0.17, so the band shows all round.
    b.Cylinder(0.17f, 0.1f, 12, Color(1, 1, 1), At({0, -0.05f, 0}));
    b.Cylinder(0.1f, 0.08f, 12, Color(1, 1, 1), At({0, 0.18f, 0}));
    go->AddComponent<MeshRenderer>(b.Build("TrafficCone"), nullptr);
    return go;
}

// The pad is only scenery: it has no collider, and gives nothing by itself.
GameObject* Pad(Scene& s, const std::string& name, const Vector3& at, const Color& color,
                const std::string& label) {
    GameObject* pad = GameObject::Create(name, &s);
    pad->transform()->SetPosition(at);
    MeshBuilder b;
    // The three slabs shrink while their tops rise, at -0.04, -0.01 and 0.01, so from above they
    // read as a coloured frame, a white ring and a coloured centre.
    b.Box({2.0f, 0.06f, 2.0f}, color, At({0, -0.07f, 0}));
    b.Box({1.4f, 0.08f, 1.4f}, Color(1, 1, 1), At({0, -0.05f, 0}));
    b.Box({1.1f, 0.1f, 1.1f}, color, At({0, -0.04f, 0}));
    pad->AddComponent<MeshRenderer>(b.Build(name), Glow(color))->castShadows = false;
    GameObject* tag = Visual(pad, "Label", {0, 1.3f, 0}, nullptr);
    auto* t = tag->AddComponent<Render::TextMesh>();
    t->characterSize = 0.4f;
    t->color = color;
    tag->AddComponent<Localization::UILocalization>()->_key = label;  // a localization key
    Render::ParticleSettings glints = ParticlePresets::Sparkles();
    glints.colorStart = color;
    glints.emitRadius = 0.8f;
    Visual(pad, "Glints", {0, 0.1f, 0}, nullptr)->AddComponent<Render::ParticleSystem>(glints);
    return pad;
}

// Names link the parts: the rocket's fxOnHit must match the name under which the explosion can be
// obtained, and the scene's pools refer to both templates by the names used here.
void RegisterPropTemplates() {
    Templates::Register("BazookaRocket", [](GameObject& root) {
        root.SetLayer(Pig::kRocketLayer);
        auto* rb = root.AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(1);
        auto* sphere = root.AddComponent<SphereCollider>();
        sphere->SetRadius(0.2f);
        // As a trigger the rocket reports overlaps without pushing what it touches.
        sphere->SetIsTrigger(true);
        auto* bullet = root.AddComponent<Quorvale::Game::BazookaBullet>();
        bullet->rb = rb;
        bullet->force = 25;
        bullet->radius = 2.5f;
        bullet->fxOnHit = "Explosion";
        // Starts from all layers and clears two bits, the rocket's own layer and layer 2, so
        // rockets leave each other out.
        bullet->mask = ~((1 << Pig::kRocketLayer) | (1 << 2));
        MeshBuilder b;  // body along +Z, red nose, grey fins
        // Cylinders and cones are built along Y, and a quarter turn about X points them along +Z.
        // The nose centre at 0.29 is half the body, 0.21, plus half the nose, 0.08.
        const Matrix4 alongZ = glm::rotate(Matrix4(1), glm::radians(90.0f), Vector3(1, 0, 0));
        b.Cylinder(0.08f, 0.42f, 8, Color(0.85f, 0.85f, 0.8f), alongZ);
        b.Cone(0.08f, 0.16f, 8, Color(0.95f, 0.15f, 0.1f), At({0, 0, 0.29f}) * alongZ);
        b.Box({0.3f, 0.02f, 0.1f}, Color(0.3f, 0.3f, 0.35f), At({0, 0, -0.18f}));
        b.Box({0.02f, 0.3f, 0.1f}, Color(0.3f, 0.3f, 0.35f), At({0, 0, -0.18f}));
        root.AddComponent<MeshRenderer>(b.Build("Rocket"), nullptr);
        Render::ParticleSettings trail = ParticlePresets::Smoke();
        trail.direction = {0, 0, -1};
        trail.sizeStart = 0.25f;
        GameObject* smoke = GameObject::Create("Trail", root.scene());
        smoke->transform()->SetParent(root.transform(), false);
        // Puts the smoke just behind the tail, which ends at z = -0.21.
        smoke->transform()->SetLocalPosition({0, 0, -0.25f});
        smoke->AddComponent<Render::ParticleSystem>(trail);
    });
    Templates::Register("Explosion", [](GameObject& root) {
        auto* fx = root.AddComponent<Render::ParticleSystem>(ParticlePresets::Explosion());
        fx->playOnAwake = true;
    });
}

}  // namespace Content::Arena
