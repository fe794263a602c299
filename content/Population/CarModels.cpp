/*
 * Models four kinds of traffic car as single meshes put together from simple coloured shapes.
 * BuildCar picks one from a set that Meshes builds on first use and shares between cars, and
 * ShapeOf gives the matching outer size and mass from a separate table. The builders place parts
 * in metres with the ground at y = 0 and the front towards +Z, and finish with Chassis for wheels,
 * lamps and bumpers. Sizes in the table are not derived from the meshes, so a change to one needs
 * a look at the other.
 */
#include "content/Population/CarModels.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Population {

using namespace Engine;
using Render::MeshBuilder;
using Render::MeshPtr;

namespace {

// Takes 0xRRGGBB and scales each byte to 0..1: 0x2f6fd6 has red 0x2f = 47, which gives about 0.18.
constexpr Color Hex(unsigned rgb) {
    return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                 static_cast<float>(rgb & 0xff) / 255.0f);
}

constexpr Color kGlass = Hex(0x8fc3e8);
constexpr Color kTyre = Hex(0x24272d);
constexpr Color kHub = Hex(0xa29c90);
constexpr Color kLamp = Hex(0xfff2b0);
constexpr Color kTail = Hex(0xd9342b);
constexpr Color kTrim = Hex(0x3a3f48);
constexpr Color kBumper = Hex(0xc9c3b6);

Matrix4 At(const Vector3& p) {
    return glm::translate(Matrix4(1), p);
}
// The rotation applies first and the shift second, so a part turns about its own centre and p
// stays where that centre ends up.
Matrix4 At(const Vector3& p, float pitchDeg, float yawDeg = 0, float rollDeg = 0) {
    return At(p) * glm::mat4_cast(Euler({pitchDeg, yawDeg, rollDeg}));
}

// Four wheels, lamps front and back, bumpers: what every car has.
void Chassis(MeshBuilder& b, float width, float length, float wheelR, const Color& body) {
    // For the sedan this gives x = 0.78 and z = 1.35. A tyre 0.26 wide then reaches x = 0.91, just
    // outside the body's 0.9.
    const float x = width / 2 - 0.12f, z = length / 2 - 0.75f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // The 90 degree roll lays the cylinder across the car as on an axle, and a centre at
            // wheelR makes the tyre touch y = 0.
            b.Cylinder(wheelR, 0.26f, 10, kTyre, At({sx * x, wheelR, sz * z}, 0, 0, 90));
            // The hub is 0.02 wider than the tyre, so it shows 0.01 on each face instead of
            // sharing its surface and flickering.
            b.Cylinder(wheelR * 0.5f, 0.28f, 8, kHub, At({sx * x, wheelR, sz * z}, 0, 0, 90));
        }
    const float lampY = wheelR + 0.35f;
    for (float sx : {-1.0f, 1.0f}) {
        // Centred on the end of the car, so half of the lamp's 0.06 depth sticks out.
        b.Box({0.32f, 0.14f, 0.06f}, kLamp, At({sx * (width / 2 - 0.3f), lampY, length / 2}));
        b.Box({0.28f, 0.12f, 0.06f}, kTail, At({sx * (width / 2 - 0.3f), lampY, -length / 2}));
    }
    b.RoundedBox({width + 0.04f, 0.16f, 0.18f}, 0.06f, 1, kBumper,
                 At({0, wheelR + 0.05f, length / 2 - 0.04f}));
    b.RoundedBox({width + 0.04f, 0.16f, 0.18f}, 0.06f, 1, kBumper,
                 At({0, wheelR + 0.05f, -length / 2 + 0.04f}));
    (void)body;
}

// Makes both the plain sedan and the taxi; sign adds the band and the roof sign.
MeshPtr Sedan(const char* name, const Color& body, bool sign) {
    MeshBuilder b;
    const float w = 1.8f, l = 4.2f, r = 0.34f;
    b.RoundedBox({w, 0.62f, l}, 0.18f, 1, body, At({0, r + 0.33f, 0}));
    // The cabin runs from y = 0.94 to 1.5 and the lower body ends at 0.98, so they overlap and
    // leave no gap.
    b.RoundedBox({w - 0.2f, 0.56f, 2.2f}, 0.2f, 1, body, At({0, r + 0.88f, -0.25f}));
    // Windows: windscreen, rear screen and side glass as thin panels on the cabin.
    b.Box({w - 0.34f, 0.4f, 0.06f}, kGlass, At({0, r + 0.9f, 0.86f}, -25));
    // The opposite pitch to the windscreen, so both panes lean inwards at the top.
    b.Box({w - 0.34f, 0.38f, 0.06f}, kGlass, At({0, r + 0.9f, -1.36f}, 25));
    for (float sx : {-1.0f, 1.0f})
        b.Box({0.04f, 0.34f, 1.9f}, kGlass, At({sx * (w / 2 - 0.09f), r + 0.92f, -0.25f}));
    // Wider than the body by 0.02, so the strip shows on both sides.
    b.Box({w + 0.02f, 0.06f, l - 0.6f}, kTrim, At({0, r + 0.46f, 0}));
    if (sign) {
        // Taxi: checker band and a lit roof sign.
        for (int i = 0; i < 10; ++i)
            b.Box({w + 0.03f, 0.08f, 0.3f}, i % 2 ? Hex(0x22252b) : Hex(0xf2f2e8),
                  At({0, r + 0.56f, -1.5f + 0.32f * static_cast<float>(i)}));
        // The sign's underside is at y = 1.5, level with the cabin roof; the red panel below is
        // 0.02 deeper, so it shows at front and back.
        b.RoundedBox({0.8f, 0.24f, 0.36f}, 0.06f, 1, Hex(0xf2f2e8), At({0, r + 1.28f, -0.25f}));
        b.Box({0.6f, 0.12f, 0.38f}, Hex(0xd9342b), At({0, r + 1.3f, -0.25f}));
    }
    Chassis(b, w, l, r, body);
    return b.Build(name);
}

MeshPtr Van(const Color& body) {
    MeshBuilder b;
    const float w = 2.0f, l = 4.8f, r = 0.38f;
    // The box spans z = -2.4 to 1.5 and the nose starts at 1.25, so the two run into each other
    // without a seam.
    b.RoundedBox({w, 1.9f, l - 0.9f}, 0.2f, 1, body, At({0, r + 1.05f, -0.45f}));
    b.RoundedBox({w, 1.1f, 1.1f}, 0.22f, 1, body, At({0, r + 0.65f, l / 2 - 0.6f}));
    b.Box({w - 0.3f, 0.62f, 0.06f}, kGlass, At({0, r + 1.45f, l / 2 - 1.0f}, -12));
    for (float sx : {-1.0f, 1.0f}) {
        b.Box({0.04f, 0.5f, 0.7f}, kGlass, At({sx * (w / 2 + 0.01f), r + 1.4f, l / 2 - 1.35f}));
        // A stripe along the cargo box.
        b.Box({0.03f, 0.24f, l - 1.2f}, Hex(0xe8a87c),
              At({sx * (w / 2 + 0.01f), r + 0.9f, -0.45f}));
    }
    b.Box({w - 0.1f, 0.06f, 0.06f}, kTrim, At({0, r + 1.98f, -l / 2 + 0.05f}));
    Chassis(b, w, l, r, body);
    return b.Build("CarVan");
}

MeshPtr Truck(const Color& body) {
    MeshBuilder b;
    const float w = 1.9f, l = 4.9f, r = 0.4f;
    // Cab at the front, open bed behind it: a floor and three low walls.
    b.RoundedBox({w, 0.7f, 1.6f}, 0.16f, 1, body, At({0, r + 0.4f, l / 2 - 0.8f}));
    b.RoundedBox({w - 0.1f, 0.72f, 1.5f}, 0.18f, 1, body, At({0, r + 1.05f, 0.55f}));
    b.Box({w - 0.3f, 0.46f, 0.06f}, kGlass, At({0, r + 1.1f, 1.3f}, -20));
    b.Box({w - 0.3f, 0.4f, 0.06f}, kGlass, At({0, r + 1.1f, -0.21f}));
    for (float sx : {-1.0f, 1.0f})
        b.Box({0.04f, 0.36f, 1.1f}, kGlass, At({sx * (w / 2 - 0.04f), r + 1.12f, 0.55f}));
    // The bed starts at the tail, z = -2.45, and ends at 0.05, which puts its centre at -1.2. The
    // cab's back is at -0.2, so it overlaps the bed's front end.
    const float bedLen = 2.5f, bedZ = -l / 2 + bedLen / 2;
    b.Box({w, 0.14f, bedLen}, kTrim, At({0, r + 0.35f, bedZ}));
    for (float sx : {-1.0f, 1.0f})
        b.RoundedBox({0.12f, 0.5f, bedLen}, 0.04f, 1, body,
                     At({sx * (w / 2 - 0.06f), r + 0.62f, bedZ}));
    b.RoundedBox({w, 0.5f, 0.12f}, 0.04f, 1, body, At({0, r + 0.62f, -l / 2 + 0.06f}));
    b.RoundedBox({w, 0.5f, 0.12f}, 0.04f, 1, body, At({0, r + 0.62f, bedZ + bedLen / 2}));
    Chassis(b, w, l, r, body);
    return b.Build("CarTruck");
}

struct CarMeshes {
    MeshPtr sedan, van, taxi, truck;
};
// The static is built once, on the first call, and lives until the program ends, so pointers into
// it stay valid. The initialisers follow the member order of CarMeshes: sedan, van, taxi, truck.
const CarMeshes& Meshes() {
    static const CarMeshes m{Sedan("CarSedan", Hex(0x2f6fd6), false), Van(Hex(0xf2f2e8)),
                             Sedan("CarTaxi", Hex(0xf2c12e), true), Truck(Hex(0xe0632b))};
    return m;
}

// Rows follow the order of CarKind, because ShapeOf indexes by its value; a new kind needs its row
// at the same place. The taxi is taller than the sedan to allow for its sign.
constexpr CarShape kShapes[] = {
    {{1.8f, 1.5f, 4.2f}, 50},
    {{2.0f, 2.35f, 4.8f}, 70},
    {{1.8f, 1.7f, 4.2f}, 50},
    {{1.9f, 1.7f, 4.9f}, 60},
};

}  // namespace

const CarShape& ShapeOf(CarKind kind) {
    return kShapes[static_cast<int>(kind)];
}

void BuildCar(GameObject& root, CarKind kind) {
    const CarMeshes& m = Meshes();
    // The sedan is also the fallback for a value that the switch does not list.
    const MeshPtr* mesh = &m.sedan;
    switch (kind) {
        case CarKind::Sedan:
            break;
        case CarKind::Van:
            mesh = &m.van;
            break;
        case CarKind::Taxi:
            mesh = &m.taxi;
            break;
        case CarKind::Truck:
            mesh = &m.truck;
            break;
    }
    GameObject* model = GameObject::Create("Model", root.scene());
    model->transform()->SetParent(root.transform(), false);
    // Copies the layer the root has now, so callers should set the root's layer before building
    // the car.
    model->SetLayer(root.layer());
    model->AddComponent<Render::MeshRenderer>(*mesh, nullptr);
}

}  // namespace Content::Population
