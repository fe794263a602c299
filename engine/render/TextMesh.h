#pragma once
// Text in the world (floating scores, labels over units), laid out with a TrueType font.
// characterSize is the world height of one line; by default the text faces the camera.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Font.h"

namespace Engine::Render {

class TextMesh : public Component {
public:
    ~TextMesh() override;

    std::string text;
    FontPtr font;  // null: the default font
    float characterSize = 0.5f;
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;
    Vector2 anchor{0.5f, 0.5f};  // which point of the block sits at the object (0,0 top-left)
    bool billboard = true;

    const Font* ResolvedFont() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int slot_ = -1;
};

// A camera-facing sprite: halos, markers, icons.
class BillboardRenderer : public Component {
public:
    ~BillboardRenderer() override;

    TexturePtr texture;  // null: a plain quad of the colour
    Rect uv{0, 0, 1, 1};
    Vector2 size{1, 1};
    Color color = Color::White();
    bool additive = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    int slot_ = -1;
};

}  // namespace Engine::Render
