#pragma once
// Disk cache of synthesized clips: Paths::DataDir()/soundcache/<key>.clip, where the key
// hashes the synthesizer version, the clip's name and its preset text. Rendering every
// preset is most of a cold start; a clip read back is checked (header, key, sizes, checksum)
// and anything else is a stale entry that the caller renders again (and overwrites).
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

class SoundCache {
public:
    // Empty when there is no usable data folder (nothing is cached then).
    static std::string Folder();
    static std::uint64_t KeyFor(const std::string& name, const std::string& presetText);
    static std::string PathFor(std::uint64_t key);

    static std::string PathIn(const std::string& folder, std::uint64_t key);

    // The cached clip, or null when there is none or it is damaged (logged).
    static AudioClipPtr Load(std::uint64_t key, const std::string& name);
    static bool Store(std::uint64_t key, const AudioClip& clip);
    // The same in a folder given (from `Folder()`), for loaders off the main thread.
    static AudioClipPtr LoadFrom(const std::string& folder, std::uint64_t key,
                                 const std::string& name);
    static bool StoreIn(const std::string& folder, std::uint64_t key, const AudioClip& clip);
};

}  // namespace Engine
