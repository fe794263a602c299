/*
 * Keeps linked GPU programs on disk, one file per program, so they need not be compiled again.
 * KeyFor hashes the sources into a key and PathFor turns it into a file name; Store writes what
 * Encode lays out, and Find hands the file to Decode, which checks it before giving the binary
 * back. Prune deletes entries whose keys are no longer in use. An empty folder turns the cache
 * off: Find misses, Store returns false and Prune removes nothing.
 */
#include "engine/render/ProgramCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/core/Files.h"
#include "engine/core/Hash64.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Engine::Render {
namespace {

// Opens every entry that Encode writes. Decode refuses a file without it, and Prune leaves such a
// file in place.
constexpr char kMagic[8] = {'S', 'N', 'O', 'U', 'T', 'P', 'R', 'G'};
// Raised whenever the layout below changes: older entries then read as another driver's.
constexpr std::uint32_t kFormatVersion = 1;
// A linked program of this game is tens of kilobytes; anything far larger is not ours.
constexpr std::size_t kMaxFileBytes = 16u << 20;

// magic, version, key, driver length, format, payload length, payload checksum
constexpr std::size_t kFixedBytes = 8 + 4 + 8 + 4 + 4 + 8 + 8;

// Writes the value's raw bytes in the machine's own byte order. The argument's type sets the field
// width, which is why Encode casts sizes to fixed-width types.
template <typename T>
void Put(std::string& out, T value) {
    char b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    out.append(b, sizeof(T));
}

// Consumes the value from the front of `in`. When too few bytes are left, both `in` and `value`
// stay as they were.
template <typename T>
bool Take(std::string_view& in, T& value) {
    if (in.size() < sizeof(T))
        return false;
    std::memcpy(&value, in.data(), sizeof(T));
    in.remove_prefix(sizeof(T));
    return true;
}

std::uint64_t Checksum(std::string_view bytes) {
    return Hash64::Bytes(Hash64::kSeed, bytes.data(), bytes.size());
}

ProgramCache::Lookup Fail(ProgramCache::Lookup what, std::string* why, const char* text) {
    if (why)
        *why = text;
    return what;
}

}  // namespace

ProgramCache::ProgramCache(std::string folder, std::string driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {}

std::string ProgramCache::DefaultFolder() {
    return Paths::DataSubfolder("programcache");
}

std::uint64_t ProgramCache::KeyFor(std::string_view header, std::string_view vertex,
                                   std::string_view fragment) {
    // The format version is part of the key, so raising it also changes the file names that
    // PathFor gives.
    std::uint64_t h = Hash64::Value(Hash64::kSeed, kFormatVersion);
    for (std::string_view part : {header, vertex, fragment}) {
        // Hashing each length first keeps the boundaries between parts: without it, "ab" with "c"
        // would hash the same as "a" with "bc".
        h = Hash64::Value(h, static_cast<std::uint64_t>(part.size()));
        h = Hash64::Bytes(h, part.data(), part.size());
    }
    return h;
}

std::string ProgramCache::PathFor(std::uint64_t key) const {
    if (folder_.empty())
        return {};
    char file[32];
    // Sixteen lowercase digits padded with zeros, so key 0x2a becomes 000000000000002a.prog.
    // KeyOfFileName reads this form back and must change along with it.
    std::snprintf(file, sizeof file, "%016" PRIx64 ".prog", key);
    return folder_ + "/" + file;
}

// The order and widths of the fields must match what Decode takes, and their sum must match
// kFixedBytes. That sum is 44, so a 20-byte driver string and a 30000-byte program make 30064
// bytes.
std::string ProgramCache::Encode(std::uint64_t key, std::string_view driver,
                                 const ProgramBinary& binary) {
    std::string out;
    out.reserve(kFixedBytes + driver.size() + binary.bytes.size());
    out.append(kMagic, sizeof kMagic);
    Put(out, kFormatVersion);
    Put(out, key);
    Put(out, static_cast<std::uint32_t>(driver.size()));
    out.append(driver);
    Put(out, binary.format);
    Put(out, static_cast<std::uint64_t>(binary.bytes.size()));
    Put(out, Checksum(binary.bytes));
    out.append(binary.bytes);
    return out;
}

// `out` is meaningful only on a Hit, since its format may already be set when a later check fails.
ProgramCache::Lookup ProgramCache::Decode(std::string_view in, std::uint64_t key,
                                          std::string_view driver, ProgramBinary& out,
                                          std::string* why) {
    // This minimum leaves at least 36 bytes after the magic, so the version and key can be taken
    // below without testing the result.
    if (in.size() < kFixedBytes || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0)
        return Fail(Lookup::Damaged, why, "not a program cache entry");
    in.remove_prefix(sizeof kMagic);
    std::uint32_t version = 0, driverSize = 0;
    std::uint64_t storedKey = 0;
    Take(in, version);
    // Tested before the other fields, because their layout depends on it.
    if (version != kFormatVersion)
        return Fail(Lookup::OtherDriver, why, "written by another version of the game");
    Take(in, storedKey);
    if (storedKey != key)
        return Fail(Lookup::Damaged, why, "holds another program");
    // The stored length comes from the file, so it is held against the bytes left before it is
    // used to cut the driver string.
    if (!Take(in, driverSize) || in.size() < driverSize)
        return Fail(Lookup::Damaged, why, "cut short");
    // A program binary is usable only by the driver that produced it, so the whole string has to
    // match.
    if (in.substr(0, driverSize) != driver)
        return Fail(Lookup::OtherDriver, why, "made by another driver or driver version");
    in.remove_prefix(driverSize);
    std::uint64_t size = 0, checksum = 0;
    if (!Take(in, out.format) || !Take(in, size) || !Take(in, checksum))
        return Fail(Lookup::Damaged, why, "cut short");
    // Must be equal, so extra bytes at the end are refused as well as missing ones.
    if (size != in.size())
        return Fail(Lookup::Damaged, why, "size does not match");
    if (size == 0 || Checksum(in) != checksum)
        return Fail(Lookup::Damaged, why, "checksum does not match");
    out.bytes.assign(in.data(), in.size());
    return Lookup::Hit;
}

ProgramCache::Lookup ProgramCache::Find(std::uint64_t key, const std::string& name,
                                        ProgramBinary& out) const {
    if (folder_.empty())
        return Lookup::Miss;
    const std::string path = PathFor(key);
    ReadFileOptions options;
    options.maxBytes = kMaxFileBytes;
    options.followLinks = false;
    const FileReadResult file = ReadFile(path, options);
    // A missing file is the normal first run and is not logged. Other failures log a warning, and
    // the caller is expected to compile the program.
    if (file.status == ReadStatus::Missing)
        return Lookup::Miss;
    if (!file.ok()) {
        Log::Warning("Program cache: cannot read " + path + " (" + file.error +
                     "); compiling program " + name);
        return Lookup::Damaged;
    }
    std::string why;
    const Lookup result = Decode(file.bytes, key, driver_, out, &why);
    if (result != Lookup::Hit)
        Log::Warning("Program cache: " + path + " for program " + name + " is " +
                     (result == Lookup::OtherDriver ? "stale (" : "damaged (") + why +
                     "); compiling it again");
    return result;
}

bool ProgramCache::Store(std::uint64_t key, const ProgramBinary& binary) const {
    // An empty binary is refused here because Decode would reject a stored payload of size 0.
    if (folder_.empty() || binary.bytes.empty())
        return false;
    std::string error;
    const std::string path = PathFor(key);
    if (!WriteCacheFile(path, Encode(key, driver_, binary), &error)) {
        Log::Warning("Program cache: could not write " + path + ": " + error);
        return false;
    }
    return true;
}

// Accepts only the exact form PathFor writes; uppercase digits are refused too. `key` is left
// alone on failure.
bool ProgramCache::KeyOfFileName(std::string_view name, std::uint64_t& key) {
    constexpr std::string_view kSuffix = ".prog";
    constexpr std::size_t kDigits = 16;  // what PathFor writes: %016 PRIx64
    if (name.size() != kDigits + kSuffix.size() || name.substr(kDigits) != kSuffix)
        return false;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < kDigits; ++i) {
        const char c = name[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        // Each digit adds 4 bits, so sixteen fill the 64-bit key exactly; "00000000000000ff" gives
        // 255.
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    key = value;
    return true;
}

namespace {

// True when the regular file `name` in the folder starts with the entry header (read without
// following links: a link is never one of ours).
bool IsOwnEntry(int dirFd, const char* name) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from hanging on a
    // named pipe that happens to carry a matching name.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    char head[sizeof kMagic] = {};
    const bool own = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                     ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
                     std::memcmp(head, kMagic, sizeof kMagic) == 0;
    ::close(fd);
    return own;
}

}  // namespace

// `inUse` must hold the keys of every program still wanted, made by KeyFor, because an entry whose
// key is absent is deleted.
int ProgramCache::Prune(const std::unordered_set<std::uint64_t>& inUse) const {
    if (folder_.empty())
        return 0;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        return 0;
    // This descriptor belongs to `dir` and is closed by closedir, so it needs no close of its own.
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        std::uint64_t key = 0;
        if (!KeyOfFileName(e->d_name, key) || inUse.count(key) != 0)
            continue;
        // A matching name is not enough: the file must also start with the magic, so other files
        // in the folder stay.
        if (!IsOwnEntry(dirFd, e->d_name))
            continue;
        // Removes by name relative to the open directory, the same one that was listed, even if
        // the folder's path has since been renamed.
        if (::unlinkat(dirFd, e->d_name, 0) == 0)
            ++removed;
        else
            Log::Warning("Program cache: could not remove " + folder_ + "/" + e->d_name + ": " +
                         std::strerror(errno));
    }
    ::closedir(dir);
    if (removed > 0)
        Log::Info("Program cache: removed " + std::to_string(removed) +
                  (removed == 1 ? " entry" : " entries") + " no program of this build uses");
    return removed;
}

}  // namespace Engine::Render
