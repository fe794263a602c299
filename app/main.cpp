// snoutbreaker: the game window, or with --headless the runner used by tests and bots.
#include <cstdio>

#include "app/GameIdentity.h"
#include "app/GameRunner.h"
#include "app/RunOptions.h"
#include "app/SaveTool.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/Data/PreferenceRules.h"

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
    if (const std::string dir = Engine::Paths::DataDir(); !dir.empty())
        Engine::Log::OpenFile(dir + "/snoutbreaker.log");
    Quorvale::Data::PreferenceRules::Install();
    Content::RegisterAll();
    return App::RunGame(*options);
}
