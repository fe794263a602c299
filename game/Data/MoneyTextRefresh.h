#pragma once
// Keeps a text showing the player's money (plain decimal) up to date.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Quorvale::Data {

class MoneyData;

class MoneyTextRefresh : public Engine::Component {
public:
    // Writes the current money and starts following MoneyChanged.
    void Start() override;
    void OnDestroy() override;
    void ChangeMoneyText();

    Engine::Ref<Engine::UI::Text> moneyText;  // designer-set

private:
    std::weak_ptr<MoneyData> subscribed_;
};

}  // namespace Quorvale::Data
