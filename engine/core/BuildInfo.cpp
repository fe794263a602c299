/*
 * Answers from the compile-time flag unless a run-time override of 0 or 1 takes precedence.
 */
#include "engine/core/BuildInfo.h"

namespace Engine {
namespace {
int g_override = -1;
}

bool BuildInfo::isDevelopmentBuild() {
    if (g_override >= 0)
        return g_override == 1;
#ifdef SNOUT_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void BuildInfo::SetDevelopmentBuildOverride(int value) {
    g_override = value < 0 ? -1 : (value ? 1 : 0);
}

}  // namespace Engine
