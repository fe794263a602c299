#pragma once
// Draws a mesh with a material at its object's transform. Objects sharing mesh and material
// are instanced together; `color` tints one object without a material of its own.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine::Render {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr withMesh, MaterialPtr withMaterial)
        : mesh(std::move(withMesh)), material(std::move(withMaterial)) {}
    ~MeshRenderer() override;

    MeshPtr mesh;
    MaterialPtr material;  // null: plain white
    Color color = Color::White();
    bool castShadows = true;
    // For things the camera may pass through (tree crowns, lamp heads, a kiosk): not drawn
    // for a camera whose near plane reaches into the mesh's bounds, so the view never fills
    // with the inside of the mesh. The shadow stays.
    bool hideWhenCameraInside = false;
    // A simpler stand-in drawn (and casting) once the object's origin is farther than
    // `farDistance` metres from the first camera, times the quality's draw-distance scale;
    // none, or a distance of 0, keeps `mesh` at every distance.
    MeshPtr farMesh;
    float farDistance = 0.0f;
    // Simpler stand-ins for qualities that ask for simple models (Low): `lowMesh` in place of
    // `mesh`, `lowFarMesh` in place of `farMesh` past the same distance; where one is unset,
    // those qualities draw what the others do.
    MeshPtr lowMesh;
    MeshPtr lowFarMesh;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    int slot_ = -1;
    // What the render system drew last frame, to count the frames the object stood still.
    unsigned long seenTransform_ = 0;
    const Mesh* seenMesh_ = nullptr;
    std::uint32_t seenMeshVersion_ = 0;
    std::uint32_t stillFrames_ = 0;
};

}  // namespace Engine::Render
