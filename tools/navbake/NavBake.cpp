// navbake OUT_DIR [DISTRICT...]: builds each district scene (all of them by default), builds
// its navigation mesh without any cache and writes it as OUT_DIR/<district>.bin, the form the
// navigation world loads as a shipped mesh. A file whose bytes would not change is left alone.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/City/DistrictBuilder.h"
#include "content/City/DistrictData.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavigationWorld.h"

namespace {

int Bake(const std::string& outDir, const std::string& name) {
    using namespace Engine;
    std::string error;
    std::optional<Content::City::DistrictData> data =
        Content::City::DistrictData::Load(name, error);
    if (!data) {
        std::fprintf(stderr, "navbake: %s: %s\n", name.c_str(), error.c_str());
        return 1;
    }
    data->name = name;
    // The district alone (no player), built fresh: no cache and no shipped mesh.
    const std::string sceneName = "navbake:" + name;
    SceneManager::RegisterScene(sceneName, [&data](Scene& s) {
        Content::City::DistrictBuildOptions options;
        options.withPlayer = false;
        options.useShippedNavMesh = false;
        Content::City::BuildDistrict(s, *data, options);
        NavigationWorld* w = NavigationWorld::Of(s);
        NavMeshBuildSettings settings = w->settings();
        settings.useCache = false;
        w->SetSettings(settings);
    });
    Runtime runtime;
    SceneManager::LoadScene(sceneName);
    runtime.Tick(0.0f);
    runtime.Tick(0.0f);
    Scene* scene = SceneManager::GetActiveScene();
    NavigationWorld* world = scene ? scene->GetSystem<NavigationWorld>() : nullptr;
    if (!world || !world->isBuilt()) {
        std::fprintf(stderr, "navbake: %s: no mesh (%s)\n", name.c_str(),
                     world ? world->lastBuild().error.c_str() : "no navigation world");
        return 1;
    }
    const std::string bytes = world->SerializedMesh();
    const std::string path = outDir + "/" + name + ".bin";
    std::string old;
    if (ReadWholeFile(path, old) && old == bytes) {
        std::printf("navbake: %s unchanged (%d polygons)\n", path.c_str(),
                    world->lastBuild().polygons);
        return 0;
    }
    std::string err;
    if (!WriteFileAtomically(path, bytes, &err)) {
        std::fprintf(stderr, "navbake: cannot write %s: %s\n", path.c_str(), err.c_str());
        return 1;
    }
    std::printf("navbake: wrote %s (%d polygons, %.0f ms)\n", path.c_str(),
                world->lastBuild().polygons, world->lastBuild().milliseconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: navbake OUT_DIR [DISTRICT...]\n");
        return 2;
    }
    const std::string outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    Content::RegisterAll();
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty())
        names = Content::City::DistrictData::Available();
    int rc = 0;
    for (const std::string& n : names)
        rc |= Bake(outDir, n);
    return rc;
}
