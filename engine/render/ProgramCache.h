#pragma once
// Linked GL programs kept between runs in the driver's own binary form, under
// Paths::DataDir()/programcache/<key>.prog. A start that finds its programs there skips
// compiling and linking every shader. An entry names the driver it came from and carries a
// checksum: one from another driver or driver version, a damaged one or one the driver
// refuses is dropped with a log line, the program is compiled again and the entry replaced.
// No GL here; the back end does the glProgramBinary calls.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Engine::Render {

struct ProgramBinary {
    std::uint32_t format = 0;  // the driver's binary format enum
    std::string bytes;
};

class ProgramCache {
public:
    enum class Lookup { Hit, Miss, Damaged, OtherDriver };

    // `folder` empty: nothing is read or stored. `driver` tells drivers apart (vendor,
    // renderer and version strings), so an update of the driver never gets old entries.
    ProgramCache(std::string folder, std::string driver);
    // DataDir()/programcache, created; empty when there is no usable data folder.
    static std::string DefaultFolder();

    bool Enabled() const { return !folder_.empty(); }
    const std::string& Folder() const { return folder_; }
    const std::string& Driver() const { return driver_; }

    // Keyed by everything the program is built from.
    static std::uint64_t KeyFor(std::string_view header, std::string_view vertex,
                                std::string_view fragment);
    std::string PathFor(std::uint64_t key) const;

    // A Hit fills `out`; Damaged and OtherDriver are logged with `name` and the reason.
    Lookup Find(std::uint64_t key, const std::string& name, ProgramBinary& out) const;
    bool Store(std::uint64_t key, const ProgramBinary& binary) const;

    // Removes the entries that no program of this build can ever load: files this cache
    // wrote (an entry's name, a regular file, the entry header) whose key is not in
    // `inUse`. Entries of another game version or another layout have other keys and go;
    // another driver's entry under a key in use stays until that program is next built,
    // which replaces it. Anything else in the folder is left alone. Returns how many went.
    int Prune(const std::unordered_set<std::uint64_t>& inUse) const;
    // The key an entry's file name stands for; false for names the cache never writes.
    static bool KeyOfFileName(std::string_view name, std::uint64_t& key);

    // The file format, apart for tests: Decode checks the header, the key, the driver, the
    // sizes and the checksum, and says what was wrong in `why`.
    static std::string Encode(std::uint64_t key, std::string_view driver,
                              const ProgramBinary& binary);
    static Lookup Decode(std::string_view file, std::uint64_t key, std::string_view driver,
                         ProgramBinary& out, std::string* why = nullptr);

private:
    std::string folder_;
    std::string driver_;
};

}  // namespace Engine::Render
