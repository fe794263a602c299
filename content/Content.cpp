/*
 * Runs each registration, then each fallback; done is set before the loops, so a nested call
 * returns at once.
 */
#include "content/Content.h"

#include "content/ContentRegistry.h"

namespace Content {

void RegisterAll() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (auto& fn : ContentRegistry::Registrations())
        fn();
    for (auto& fn : ContentRegistry::Fallbacks())
        fn();
}

}  // namespace Content
