#pragma once
// Reading and writing whole files, the one way every file of the game is read and replaced.
//
// Reads open the path without blocking, accept only a regular file, and stop at a size limit
// chosen for the kind of file; a missing file, a file that is no regular file, one over the
// limit and an input/output error are told apart, so that callers never take a read error for
// an empty or damaged file. Writes go to a temporary file created exclusively in the same
// folder, which is flushed and renamed over the target, so a crash, a power loss or a second
// instance writing the same file leaves either the old file or a complete new one.
#include <cstddef>
#include <functional>
#include <string>

namespace Engine {

// Size limits by kind of file.
namespace FileLimits {
inline constexpr std::size_t kPreferences = 64u * 1024u;
inline constexpr std::size_t kLanguageTable = 1u << 20;
inline constexpr std::size_t kInputScript = 4u << 20;
inline constexpr std::size_t kSoundPreset = 256u * 1024u;
inline constexpr std::size_t kSaveJson = 4u << 20;  // --from
inline constexpr std::size_t kContent = 4u << 20;   // any other content file
inline constexpr std::size_t kDefault = 64u << 20;
}  // namespace FileLimits

enum class ReadStatus {
    Ok,
    Missing,     // no file of that name
    NotRegular,  // a directory, FIFO, device, socket, or (when links are refused) a link
    TooLarge,    // larger than the limit
    Failed,      // could not be opened or read (permissions, input/output error)
};

struct FileReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;  // the content when status is Ok, else empty
    std::string error;  // why, when status is not Ok
    bool ok() const { return status == ReadStatus::Ok; }
};

struct ReadFileOptions {
    std::size_t maxBytes = FileLimits::kDefault;
    bool followLinks = true;  // false: a symbolic link in place of the file is refused
};

FileReadResult ReadFile(const std::string& path, const ReadFileOptions& options = {});

// Older form: false for anything but a regular file read in full (up to the default limit).
bool ReadWholeFile(const std::string& path, std::string& out);

// Writes `bytes` to `path` atomically (see above). The new file is private to the user
// (mode 0600). On failure the old file is untouched and `error` says why.
bool WriteFileAtomically(const std::string& path, const std::string& bytes,
                         std::string* error = nullptr);

// The same without the two fsyncs, for caches whose entries are checked when read and rebuilt
// when damaged: readers and other writers still see the old file or the whole new one, but a
// power loss may leave an empty or old entry.
bool WriteCacheFile(const std::string& path, const std::string& bytes,
                    std::string* error = nullptr);

// Renames `from` to `to` unless `to` exists: 0, or the errno value (EEXIST when taken).
int RenameWithoutReplacing(const std::string& from, const std::string& to);

// Disk faults on demand, for tests: the hook is asked before each step on a path and returns
// an errno value to fail that step with (0 lets it run). Empty hook: no faults.
enum class FileStep { Open, Read, CreateTemporary, Write, Flush, Rename };
using FileFaultHook = std::function<int(FileStep step, const std::string& path)>;
void SetFileFaultHook(FileFaultHook hook);

}  // namespace Engine
