// snoutbreaker: the game window, or with --headless the runner used by tests and bots.
#include <cstdio>

#include "app/GameIdentity.h"
#include "app/GameRunner.h"
#include "app/RunOptions.h"
#include "app/SaveTool.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

int main(int argc, char** argv) {
    Engine::Paths::SetApplicationName(App::kApplicationName);
    // Save export/import runs before anything else starts.
    if (const int rc = App::RunSaveTool(argc, argv); rc >= 0)
        return rc;
    std::string error;
    auto options = App::ParseArgs(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "snoutbreaker: %s\n%s", error.c_str(), App::Usage().c_str());
        return 2;
    }
    Engine::Log::OpenFile(Engine::Paths::DataDir() + "/snoutbreaker.log");
    Content::RegisterAll();
    return App::RunGame(*options);
}
