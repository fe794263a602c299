#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundCache.h"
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

// The clips a load made, not yet in the library.
struct SoundLibraryDetail::Made {
    std::string folder;
    std::vector<std::pair<std::string, AudioClipPtr>> clips;
};

namespace {

using SoundLibraryDetail::Made;

struct PresetText {
    std::string name;
    std::string text;
};

// Reads what a load needs from the content and the data folder; on the calling thread, since
// the folders are resolved there.
std::optional<std::vector<PresetText>> ReadPresets(const std::string& folder) {
    namespace fs = std::filesystem;
    if (!Resources::IsSafePath(folder)) {
        Log::Error("Sound presets: refused folder '" + folder + "'");
        return std::nullopt;
    }
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::directory_iterator it(Resources::FullPath(folder), ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec))
            files.push_back(it->path().filename().string());
    if (ec) {
        Log::Error("Sound presets: cannot read the folder '" + folder + "': " + ec.message());
        return std::nullopt;
    }
    std::sort(files.begin(), files.end());
    std::vector<PresetText> presets;
    for (const std::string& file : files) {
        const std::string name = fs::path(file).stem().string();
        auto text = Resources::LoadText(folder + "/" + file, FileLimits::kSoundPreset);
        if (!text) {
            Log::Error("Sound preset '" + name + "': file cannot be read");
            continue;
        }
        presets.push_back({name, std::move(*text)});
    }
    return presets;
}

// The clip of one preset, from the cache or synthesized (and cached). Safe on any thread.
AudioClipPtr MakeClip(const std::string& cacheFolder, const std::string& name,
                      const std::string& json) {
    // Parsed every time, so that a preset's problems are logged on every start.
    const SynthPreset preset = ParseSynthPreset(name, json);
    const std::uint64_t key = SoundCache::KeyFor(name, json);
    AudioClipPtr clip = SoundCache::LoadFrom(cacheFolder, key, name);
    if (!clip) {
        clip = RenderPreset(preset);
        if (clip)
            SoundCache::StoreIn(cacheFolder, key, *clip);
    }
    // Both ways give the same samples, so a device may drop the clip's own once it has them.
    if (clip)
        clip->SetReload([cacheFolder, key, name, preset] {
            if (AudioClipPtr again = SoundCache::LoadFrom(cacheFolder, key, name))
                return again->data();
            AudioClipPtr made = RenderPreset(preset);
            return made ? made->data() : std::vector<float>{};
        });
    return clip;
}

Made MakeAll(std::string folder, const std::string& cacheFolder,
             const std::vector<PresetText>& presets) {
    Made made{std::move(folder), {}};
    for (const PresetText& p : presets)
        if (AudioClipPtr clip = MakeClip(cacheFolder, p.name, p.text))
            made.clips.emplace_back(p.name, std::move(clip));
    return made;
}

std::future<Made>& Pending() {
    static std::future<Made> pending;
    return pending;
}

}  // namespace

int SoundLibrary::Publish(Made made) {
    // The device takes every clip now: its 16-bit copy replaces the clip's float samples,
    // half the memory, instead of both staying for the clips that get played.
    AudioDevice* device = Audio::IsInitialized() ? &Audio::Device() : nullptr;
    for (auto& [name, clip] : made.clips) {
        if (device)
            device->Prepare(clip);
        Clips()[name] = std::move(clip);
    }
    const int count = static_cast<int>(made.clips.size());
    Log::Info("Sound presets: " + std::to_string(count) + " clips rendered from '" + made.folder +
              "'");
    return count;
}

void SoundLibrary::FinishBackgroundLoad() {
    if (Pending().valid())
        Publish(Pending().get());
}

AudioClipPtr SoundLibrary::Add(const std::string& name, const std::string& json) {
    FinishBackgroundLoad();
    AudioClipPtr clip = MakeClip(SoundCache::Folder(), name, json);
    if (clip)
        Clips()[name] = clip;
    return clip;
}

int SoundLibrary::LoadFolder(const std::string& folder) {
    FinishBackgroundLoad();
    g_loaded = true;
    const auto presets = ReadPresets(folder);
    if (!presets)
        return 0;
    return Publish(MakeAll(folder, SoundCache::Folder(), *presets));
}

void SoundLibrary::LoadFolderInBackground(const std::string& folder) {
    FinishBackgroundLoad();
    g_loaded = true;
    auto presets = ReadPresets(folder);
    if (!presets)
        return;
    Pending() = std::async(std::launch::async,
                           [folder, cache = SoundCache::Folder(), list = std::move(*presets)] {
                               return MakeAll(folder, cache, list);
                           });
}

AudioClipPtr SoundLibrary::Get(const std::string& name) {
    FinishBackgroundLoad();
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
    FinishBackgroundLoad();
    if (!g_loaded)
        LoadFolder();
    return Clips().count(name) != 0;
}

std::vector<AudioClipPtr> SoundLibrary::All() {
    FinishBackgroundLoad();
    if (!g_loaded)
        LoadFolder();
    std::vector<AudioClipPtr> out;
    for (auto& [n, c] : Clips())
        out.push_back(c);
    return out;
}

void SoundLibrary::Clear() {
    if (Pending().valid())
        Pending().get();  // dropped with the rest
    Clips().clear();
    Missing().clear();
    g_loaded = false;
}

}  // namespace Engine
