#pragma once
// Holder of the bazooka duration (implemented by the player's bazooka).

namespace Quorvale::Menu::Upgrades {

class IBazookaTimeHolder {
public:
    virtual ~IBazookaTimeHolder() = default;
    virtual void SetTimeBazookaEnabled(float seconds) = 0;
};

}  // namespace Quorvale::Menu::Upgrades
