#pragma once
// A button that opens the store page of another app of ours.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace Quorvale::Utils {

class CrossPromoRef : public Engine::Component {
public:
    // Designer-set.
    std::string playMarketBundle;
    Engine::Ref<Engine::UI::Button> button;

    void Start() override;
};

}  // namespace Quorvale::Utils
