#pragma once
// Where the store, share and rating links point: designer settings (content fills them at
// start), never literals in the link components.
#include <string>

namespace Quorvale::Utils {

struct LinkSettings {
    std::string packageName;    // the running app's package name
    std::string storeHost;      // scheme and host of the app store, e.g. "https://store.example"
    std::string storePagePath;  // "/store/apps/details?id="
    std::string facebookShareHost;
    std::string facebookSharePath;  // "/sharer.php?u="
    std::string vkShareHost;
    std::string vkSharePath;       // "/share.php?"
    std::string vkUrlKey;          // "url="
    std::string vkTitleKey;        // "&title="
    std::string vkDescriptionKey;  // "&description="
    std::string twitterHost;
    std::string twitterPath;  // "/Quorvale"

    static LinkSettings& Current();
};

}  // namespace Quorvale::Utils
