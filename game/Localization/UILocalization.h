#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace Localization {

class LocalizationService;

// Shows the text of its key in the UI text and the 3D text mesh on the same scene object (either
// may be absent) and follows language changes. A key the table lacks (or an empty key) shows its
// marker in red.
class UILocalization : public Engine::Component {
public:
    // Designer-set: the key shown.
    std::string _key;

    const std::string& Key() const { return _key; }
    // Stores the key and shows its text at once.
    void SetKey(const std::string& value);

    void Start() override;
    void OnDestroy() override;

    void Localize();
    void SetTextValue(const std::string& text);
    // The empty text stays empty; every backslash followed by "n" becomes a line break.
    static std::string ParceText(const std::string& text);
    // True when a UI text or a text mesh sits on the same scene object.
    bool IsHasOutputHelper() const;

    static constexpr Engine::Color kMissingTextColor{1, 0, 0, 1};

private:
    void OnChangeLocalization();

    Engine::Ref<Engine::UI::Text> UiText;
    Engine::Ref<Engine::Render::TextMesh> MeshText;
    Engine::Ref<LocalizationService> service_;  // the service subscribed to
};

}  // namespace Localization
