#pragma once
// Every synthesized clip of the game, rendered once at start from the presets in a content
// folder (one "<name>.json" per clip, the clip named after the file), or read back from the
// sound cache.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {
namespace SoundLibraryDetail {
struct Made;
}

class SoundLibrary {
public:
    // Renders every preset under the content folder `folder` (default "Sounds"), replacing
    // clips of the same name. Returns how many clips were made. A missing folder is logged.
    static int LoadFolder(const std::string& folder = "Sounds");
    // The same, its clips read from the cache or synthesized on a worker thread: the folder
    // is listed and the presets read here, and the first call that needs the clips (any call
    // below, or another load) waits for them.
    static void LoadFolderInBackground(const std::string& folder = "Sounds");
    // Renders one preset from JSON text and keeps it under `name`.
    static AudioClipPtr Add(const std::string& name, const std::string& json);
    // The clip of that name; loads the default folder on first use. Null (logged once per
    // name) when there is none.
    static AudioClipPtr Get(const std::string& name);
    static bool Has(const std::string& name);
    // All clips, ordered by name.
    static std::vector<AudioClipPtr> All();
    static void Clear();

private:
    static std::map<std::string, AudioClipPtr>& Clips();
    static int Publish(SoundLibraryDetail::Made made);
    static void FinishBackgroundLoad();
};

}  // namespace Engine
