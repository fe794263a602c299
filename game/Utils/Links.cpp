/*
 * Joins the configured hosts, paths and keys with percent-encoded values into link addresses.
 */
#include "game/Utils/Links.h"

namespace Quorvale::Utils {

LinkSettings& LinkSettings::Current() {
    // Created on first use and shared by all callers, who may change it through the reference.
    static LinkSettings settings;
    return settings;
}

std::string Links::PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // char may be signed; without the cast a byte above 127 could index kHex with a negative
        // number.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes %20.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Links::StorePage(const LinkSettings& s, std::string_view packageName) {
    return s.storeHost + s.storePagePath + PercentEncode(packageName);
}

std::string Links::FacebookShare(const LinkSettings& s) {
    // The whole store address is encoded again as one query value, so a %20 inside it becomes
    // %2520 and survives one decoding.
    return s.facebookShareHost + s.facebookSharePath + PercentEncode(StorePage(s, s.packageName));
}

std::string Links::VkShare(const LinkSettings& s, std::string_view title,
                           std::string_view description) {
    std::string url =
        s.vkShareHost + s.vkSharePath + s.vkUrlKey + PercentEncode(StorePage(s, s.packageName));
    // An empty title or description drops its key too.
    if (!title.empty())
        url += s.vkTitleKey + PercentEncode(title);
    if (!description.empty())
        url += s.vkDescriptionKey + PercentEncode(description);
    return url;
}

std::string Links::TwitterPage(const LinkSettings& s) {
    return s.twitterHost + s.twitterPath;
}

}  // namespace Quorvale::Utils
