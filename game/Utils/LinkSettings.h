#pragma once
// Where the store, share and rating links point: designer settings (content fills them at
// start), never literals in the link components. Hosts carry their scheme; paths and query
// keys carry their separators, as in content/Utils/Links.json.
#include <string>

namespace Quorvale::Utils {

struct LinkSettings {
    std::string packageName;  // the running app's package name
    std::string storeHost;
    std::string storePagePath;  // the store's app page, ending in its package query key
    std::string facebookShareHost;
    std::string facebookSharePath;
    std::string vkShareHost;
    std::string vkSharePath;
    std::string vkUrlKey;
    std::string vkTitleKey;
    std::string vkDescriptionKey;
    std::string twitterHost;
    std::string twitterPath;  // the maker's page

    static LinkSettings& Current();
};

}  // namespace Quorvale::Utils
