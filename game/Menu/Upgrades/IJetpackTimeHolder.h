#pragma once
// Holder of the jetpack duration (implemented by the player's character).

namespace Quorvale::Menu::Upgrades {

class IJetpackTimeHolder {
public:
    virtual ~IJetpackTimeHolder() = default;
    virtual void SetTimeJetpackEnabled(float seconds) = 0;
};

}  // namespace Quorvale::Menu::Upgrades
