#pragma once
// Disk cache of built navigation meshes: Paths::DataDir()/navcache/<key>.bin, where the key
// hashes the geometry and the settings. A file is only handed to Detour after its header,
// sizes, checksum and every tile's internal indices were checked; anything else is a stale
// entry that the caller rebuilds (and overwrites).
#include <cstdint>
#include <string>

#include "engine/navigation/NavMeshBuilder.h"

namespace Engine {

enum class NavCacheResult {
    Hit,    // a valid entry for this key was loaded
    Miss,   // no entry for this key
    Stale,  // an entry exists but is damaged, truncated or of another version/key (logged)
};

class NavMeshCache {
public:
    // Folder of the entries (created on demand); defaults to Paths::DataDir()/navcache.
    static std::string Folder();
    static std::string PathFor(std::uint64_t key);

    static NavCacheResult Load(std::uint64_t key, NavMeshData& out);
    // An entry at any path (a mesh shipped with the content): Miss when there is no file,
    // Stale (logged) when it was made for another key or is damaged.
    static NavCacheResult LoadFile(const std::string& path, std::uint64_t key, NavMeshData& out);
    static bool Store(std::uint64_t key, const NavMeshData& data);

    // The on-disk form; exposed for tests and tools.
    static std::string Serialize(std::uint64_t key, const NavMeshData& data);
    // False (with the reason) when the bytes are not a valid entry for `key`.
    static bool Deserialize(const std::string& bytes, std::uint64_t key, NavMeshData& out,
                            std::string* why = nullptr);
};

}  // namespace Engine
