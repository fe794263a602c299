/*
 * Turns the build's preprocessor defines into one enum value at compile time, and such a value
 * into its name.
 */
#pragma once
// The store or platform this build is for (the CMake cache value SNOUT_BUILD_VARIANT).
#include <string_view>

namespace Quorvale::Utils {

enum class BuildVariant { Desktop, GooglePlay, Amazon, IOS, Web };

// The first define that matches in this order wins; with none of them set, the build counts as
// Desktop.
constexpr BuildVariant CurrentBuildVariant() {
#if defined(SNOUT_VARIANT_GooglePlay)
    return BuildVariant::GooglePlay;
#elif defined(SNOUT_VARIANT_Amazon)
    return BuildVariant::Amazon;
#elif defined(SNOUT_VARIANT_iOS)
    return BuildVariant::IOS;
#elif defined(SNOUT_VARIANT_Web)
    return BuildVariant::Web;
#else
    return BuildVariant::Desktop;
#endif
}

constexpr std::string_view BuildVariantName(BuildVariant v) {
    switch (v) {
        case BuildVariant::GooglePlay:
            return "GooglePlay";
        case BuildVariant::Amazon:
            return "Amazon";
        case BuildVariant::IOS:
            return "iOS";
        case BuildVariant::Web:
            return "Web";
        // Leaves the switch for the final return, which also answers for a value outside the enum.
        case BuildVariant::Desktop:
            break;
    }
    return "Desktop";
}

}  // namespace Quorvale::Utils
