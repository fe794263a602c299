#pragma once
// Surface description for meshes. Draws that share a material and a mesh are instanced
// together, so prefer one material per look and vary the per-draw tint instead.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Engine::Render {

enum class BlendMode { Opaque, AlphaBlend, Additive };

struct Material {
    std::string name;
    Color color = Color::White();     // multiplies vertex colour, texture and tint
    TexturePtr texture;               // optional, sampled with the mesh UVs
    Color emissive = Color::Black();  // added after lighting (rgb; a is ignored)
    bool unlit = false;               // colour only: no sun, shadows or point lights
    BlendMode blend = BlendMode::Opaque;
    bool castShadows = true;
    bool receiveShadows = true;
    bool fog = true;
    bool doubleSided = false;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(Color color, std::string name = {}) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->name = std::move(name);
    return m;
}

}  // namespace Engine::Render
