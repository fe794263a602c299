/*
 * Connects up to three buttons to addresses built by Links. Start must store the package name
 * first, because the Facebook and VK getters read it from bundle.
 */
#include "game/Utils/ShareRefs.h"

#include "engine/platform/OpenUrl.h"
#include "game/Utils/Links.h"

namespace Quorvale::Utilites {

using Quorvale::Utils::Links;
using Quorvale::Utils::LinkSettings;

void ShareRefs::SetUpButton(Engine::UI::Button* button, const std::string& url) {
    if (!button)
        return;
    // Captured by value, since Start passes temporary strings that are gone before any click.
    button->onClick.AddListener([url] { Engine::Platform::OpenUrl(url); });
}

std::string ShareRefs::GetFacebookURL() const {
    // A copy, so replacing the package name leaves the shared settings as they were.
    LinkSettings s = LinkSettings::Current();
    s.packageName = bundle;
    return Links::FacebookShare(s);
}

std::string ShareRefs::GetVkURL() const {
    LinkSettings s = LinkSettings::Current();
    s.packageName = bundle;
    return Links::VkShare(s, title, description);
}

std::string ShareRefs::GetTwitterURL() const {
    return Links::TwitterPage(LinkSettings::Current());
}

void ShareRefs::Start() {
    bundle = LinkSettings::Current().packageName;
    SetUpButton(twitterButton.get(), GetTwitterURL());
    SetUpButton(facebookButton.get(), GetFacebookURL());
    SetUpButton(vkButton.get(), GetVkURL());
}

}  // namespace Quorvale::Utilites
