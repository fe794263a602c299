#pragma once
// A button that opens a designer-set address (this build opens googlePlayurl).
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace Quorvale::Utils {

class OpenURL : public Engine::Component {
public:
    // Designer-set.
    std::string googlePlayurl;
    std::string iOSurl;
    std::string amazonUrl;
    Engine::Ref<Engine::UI::Button> button;

    void Start() override;
};

}  // namespace Quorvale::Utils
