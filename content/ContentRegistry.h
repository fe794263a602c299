#pragma once
// Content files add their registration function here at static-init time
// (SNOUT_CONTENT_REGISTRATION), so new scenes need no edit of a central list.
#include <functional>
#include <vector>

namespace Content {

class ContentRegistry {
public:
    using Fn = std::function<void()>;
    static std::vector<Fn>& Registrations() {
        static std::vector<Fn> fns;
        return fns;
    }
    struct Add {
        explicit Add(Fn fn) { Registrations().push_back(std::move(fn)); }
    };
    // Run after every registration: stand-ins that register a scene only when no other
    // content did.
    static std::vector<Fn>& Fallbacks() {
        static std::vector<Fn> fns;
        return fns;
    }
    struct AddFallback {
        explicit AddFallback(Fn fn) { Fallbacks().push_back(std::move(fn)); }
    };
};

}  // namespace Content

#define SNOUT_CONTENT_CONCAT2(a, b) a##b
#define SNOUT_CONTENT_CONCAT(a, b) SNOUT_CONTENT_CONCAT2(a, b)
#define SNOUT_CONTENT_REGISTRATION(fn) \
    static ::Content::ContentRegistry::Add SNOUT_CONTENT_CONCAT(snoutContentReg_, __LINE__)(fn)
#define SNOUT_CONTENT_FALLBACK(fn)                                                             \
    static ::Content::ContentRegistry::AddFallback SNOUT_CONTENT_CONCAT(snoutContentFallback_, \
                                                                        __LINE__)(fn)
