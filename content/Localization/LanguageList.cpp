/*
 * Holds the fixed list of six language names.
 */
#include "content/Localization/LanguageList.h"

#include <array>

namespace Content {

namespace {
constexpr std::array<std::string_view, 6> kLanguages = {"English", "Russian", "German",
                                                        "French",  "Spanish", "Portuguese"};
}

// The span points at static data, so it stays valid for the whole run.
std::span<const std::string_view> ShippedLanguages() {
    return kLanguages;
}

}  // namespace Content
