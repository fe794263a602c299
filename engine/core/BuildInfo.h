#pragma once
// Build flags the game may read at run time.
namespace Engine {

class BuildInfo {
public:
    // Set by the SNOUT_DEVELOPMENT_BUILD CMake option; tests can override it.
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuildOverride(int value);  // -1 clears, 0 off, 1 on
};

}  // namespace Engine
