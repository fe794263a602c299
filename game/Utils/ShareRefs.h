#pragma once
// The share buttons (Facebook, VK, the maker's Twitter page); any of them may be absent.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace Quorvale::Utilites {

class ShareRefs : public Engine::Component {
public:
    // Designer-set.
    std::string ios_identifier;  // kept for the iOS build
    std::string title;
    std::string description;
    Engine::Ref<Engine::UI::Button> facebookButton;
    Engine::Ref<Engine::UI::Button> vkButton;
    Engine::Ref<Engine::UI::Button> twitterButton;

    void SetUpButton(Engine::UI::Button* button, const std::string& url);
    std::string GetFacebookURL() const;
    std::string GetVkURL() const;
    std::string GetTwitterURL() const;

    void Start() override;

private:
    std::string bundle;
};

}  // namespace Quorvale::Utilites
