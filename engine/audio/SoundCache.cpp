/*
 * Keeps each clip as one file, a packed Header followed by raw float samples, named after a 64-bit
 * key. StoreIn fills the header and writes both parts in one go; LoadFrom checks the sizes,
 * header, checksum and samples in turn before it builds a clip. Load and Store do the same in the
 * default Folder(). Null from LoadFrom means the clip must be rendered, whether the file was
 * absent or rejected.
 */
#include "engine/audio/SoundCache.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/Synth.h"
#include "engine/core/Files.h"
#include "engine/core/Hash64.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Engine {
namespace {

constexpr std::uint32_t kMagic = 0x43444E53;  // "SNDC" little-endian
constexpr std::uint32_t kFormat = 1;
// That is 8,388,608 floats, or 32 MiB of samples; it limits both the file read and the count a
// header may claim.
constexpr std::uint64_t kMaxSamples = 8u << 20;  // floats; far above any preset's bound

#pragma pack(push, 1)
// Copied to and from disk byte by byte, 40 bytes without padding. Changing a field changes the
// file layout, so kFormat must change with it for older files to be rejected.
struct Header {
    std::uint32_t magic;
    std::uint32_t format;
    std::uint64_t key;
    std::int32_t channels;
    std::int32_t frequency;
    std::uint64_t count;  // floats after the header
    std::uint64_t checksum;
};
#pragma pack(pop)

}  // namespace

std::string SoundCache::Folder() {
    return Paths::DataSubfolder("soundcache");
}

std::uint64_t SoundCache::KeyFor(const std::string& name, const std::string& presetText) {
    std::uint64_t h = Hash64::Value(Hash64::kSeed, kSynthVersion);
    // Hashing the length first marks where the name ends; otherwise name "ab" with text "c" would
    // feed in the same bytes as "a" with "bc".
    h = Hash64::Value(h, static_cast<std::uint64_t>(name.size()));
    h = Hash64::Bytes(h, name.data(), name.size());
    return Hash64::Bytes(h, presetText.data(), presetText.size());
}

std::string SoundCache::PathFor(std::uint64_t key) {
    return PathIn(Folder(), key);
}

std::string SoundCache::PathIn(const std::string& folder, std::uint64_t key) {
    if (folder.empty())
        return {};
    char file[32];
    // Zero-padded to 16 hex digits, so key 0x2a becomes 000000000000002a.clip, which fits the
    // buffer with room to spare.
    std::snprintf(file, sizeof file, "%016" PRIx64 ".clip", key);
    return folder + "/" + file;
}

AudioClipPtr SoundCache::Load(std::uint64_t key, const std::string& name) {
    return LoadFrom(Folder(), key, name);
}

bool SoundCache::Store(std::uint64_t key, const AudioClip& clip) {
    return StoreIn(Folder(), key, clip);
}

AudioClipPtr SoundCache::LoadFrom(const std::string& folder, std::uint64_t key,
                                  const std::string& name) {
    const std::string path = PathIn(folder, key);
    if (path.empty())
        return nullptr;
    ReadFileOptions options;
    options.maxBytes = sizeof(Header) + kMaxSamples * sizeof(float);
    FileReadResult file = ReadFile(path, options);
    // An absent file is normal for a clip not cached yet, so it is not logged.
    if (file.status == ReadStatus::Missing)
        return nullptr;
    auto stale = [&](const std::string& why) -> AudioClipPtr {
        Log::Warning("Sound cache: " + path + " is stale (" + why + "); rendering again");
        return nullptr;
    };
    if (!file.ok())
        return stale(file.error);
    const std::string& bytes = file.bytes;
    Header h{};
    // Must come before the copy, and it also keeps the size subtraction further down from wrapping
    // below zero.
    if (bytes.size() < sizeof h)
        return stale("shorter than its header");
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != kMagic || h.format != kFormat)
        return stale("not a clip of this format");
    if (h.key != key)
        return stale("written for another preset");
    if ((h.channels != 1 && h.channels != 2) || h.frequency < 1000 || h.frequency > 192000)
        return stale("bad channels or rate");
    // Relies on the channel check above, which rules out a division by zero, and tests the count
    // against its limit first so that the multiplication cannot overflow.
    if (h.count > kMaxSamples || h.count % static_cast<std::uint64_t>(h.channels) != 0 ||
        bytes.size() - sizeof h != h.count * sizeof(float))
        return stale("size does not match its header");
    const char* payload = bytes.data() + sizeof h;
    if (Hash64::Bytes(Hash64::kSeed, payload, bytes.size() - sizeof h) != h.checksum)
        return stale("checksum mismatch");
    std::vector<float> samples(h.count);
    std::memcpy(samples.data(), payload, h.count * sizeof(float));
    // The checksum shows the bytes are those that were written, not that they are usable numbers,
    // so NaN and infinity are looked for separately.
    for (float s : samples)
        if (!std::isfinite(s))
            return stale("non-finite samples");
    return AudioClip::Create(name, std::move(samples), h.channels, h.frequency);
}

bool SoundCache::StoreIn(const std::string& folder, std::uint64_t key, const AudioClip& clip) {
    const std::string path = PathIn(folder, key);
    if (path.empty())
        return false;
    const std::vector<float>& data = clip.data();
    Header h{};
    h.magic = kMagic;
    h.format = kFormat;
    h.key = key;
    h.channels = clip.channels();
    h.frequency = clip.frequency();
    h.count = data.size();
    // Uses the same seed and the same sample bytes as LoadFrom; a change to one side alone would
    // make every entry stale.
    h.checksum = Hash64::Bytes(Hash64::kSeed, data.data(), data.size() * sizeof(float));
    std::string bytes(sizeof h + data.size() * sizeof(float), '\0');
    std::memcpy(bytes.data(), &h, sizeof h);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!data.empty())
        std::memcpy(bytes.data() + sizeof h, data.data(), data.size() * sizeof(float));
    std::string error;
    // Every read checks the entry, so a power loss may cost a clip but never a wrong one.
    if (!WriteCacheFile(path, bytes, &error)) {
        Log::Warning("Sound cache: could not write " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace Engine
