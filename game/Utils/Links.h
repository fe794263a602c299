#pragma once
// Builds the link addresses from LinkSettings. Every value put into an address (package names,
// the shared address, titles, descriptions) is percent-encoded, so no value can add a query
// key, a fragment or a path of its own.
#include <string>
#include <string_view>

#include "game/Utils/LinkSettings.h"

namespace Quorvale::Utils {

class Links {
public:
    // Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
    static std::string PercentEncode(std::string_view value);

    static std::string StorePage(const LinkSettings& s, std::string_view packageName);
    static std::string FacebookShare(const LinkSettings& s);
    static std::string VkShare(const LinkSettings& s, std::string_view title,
                               std::string_view description);
    static std::string TwitterPage(const LinkSettings& s);
};

}  // namespace Quorvale::Utils
