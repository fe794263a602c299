#pragma once
// Holder of the level run's score multiplier (implemented by the level run's hub).

namespace Quorvale::Menu::Upgrades {

class IScoreMultiplierHolder {
public:
    virtual ~IScoreMultiplierHolder() = default;
    virtual void SetScoresMultilplier(float value) = 0;
};

}  // namespace Quorvale::Menu::Upgrades
