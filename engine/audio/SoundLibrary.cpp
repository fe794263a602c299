#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Engine {
namespace {
bool g_loaded = false;
std::set<std::string>& Missing() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

std::map<std::string, AudioClipPtr>& SoundLibrary::Clips() {
    static std::map<std::string, AudioClipPtr> clips;
    return clips;
}

AudioClipPtr SoundLibrary::Add(const std::string& name, const std::string& json) {
    AudioClipPtr clip = RenderPreset(ParseSynthPreset(name, json));
    if (clip)
        Clips()[name] = clip;
    return clip;
}

int SoundLibrary::LoadFolder(const std::string& folder) {
    g_loaded = true;
    namespace fs = std::filesystem;
    if (!Resources::IsSafePath(folder)) {
        Log::Error("Sound presets: refused folder '" + folder + "'");
        return 0;
    }
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::directory_iterator it(Resources::FullPath(folder), ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec))
            files.push_back(it->path().filename().string());
    if (ec) {
        Log::Error("Sound presets: cannot read the folder '" + folder + "': " + ec.message());
        return 0;
    }
    std::sort(files.begin(), files.end());
    int made = 0;
    for (const std::string& file : files) {
        const std::string name = fs::path(file).stem().string();
        const auto text = Resources::LoadText(folder + "/" + file, FileLimits::kSoundPreset);
        if (!text) {
            Log::Error("Sound preset '" + name + "': file cannot be read");
            continue;
        }
        if (Add(name, *text))
            ++made;
    }
    Log::Info("Sound presets: " + std::to_string(made) + " clips rendered from '" + folder + "'");
    return made;
}

AudioClipPtr SoundLibrary::Get(const std::string& name) {
    if (!g_loaded)
        LoadFolder();
    auto it = Clips().find(name);
    if (it != Clips().end())
        return it->second;
    if (Missing().insert(name).second)
        Log::Warning("Sound library: no clip named '" + name + "'");
    return nullptr;
}

bool SoundLibrary::Has(const std::string& name) {
    if (!g_loaded)
        LoadFolder();
    return Clips().count(name) != 0;
}

std::vector<AudioClipPtr> SoundLibrary::All() {
    if (!g_loaded)
        LoadFolder();
    std::vector<AudioClipPtr> out;
    for (auto& [n, c] : Clips())
        out.push_back(c);
    return out;
}

void SoundLibrary::Clear() {
    Clips().clear();
    Missing().clear();
    g_loaded = false;
}

}  // namespace Engine
