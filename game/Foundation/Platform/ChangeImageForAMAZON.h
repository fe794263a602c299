#pragma once
// The picture an image shows in the Amazon-store build (a store badge, say); every other
// build keeps the image's own sprite.
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/Foundation/Platform/BuildVariant.h"

namespace Quorvale::Utils {

class ChangeImageForAMAZON : public Engine::Component {
public:
    Engine::UI::SpritePtr amazonVersionSprite;
    BuildVariant variant = CurrentBuildVariant();
    void Start() override {
        if (variant != BuildVariant::Amazon || !amazonVersionSprite)
            return;
        if (auto* image = GetComponent<Engine::UI::Image>())
            image->sprite = amazonVersionSprite;
    }
};

}  // namespace Quorvale::Utils
