/*
 * Reads and replaces whole files and reports failures as values, with no exception of its own.
 * ReadFile opens the path, checks the open descriptor and then reads in chunks up to a limit.
 * ReplaceFile fills a temporary file beside the target and renames it over the target; the two
 * public write functions differ only in whether it also syncs to disk. Before each disk step
 * covered by FileStep, InjectedFault consults the shared g_hook, whose errno value is handled like
 * a real failure. Reads and RenameWithoutReplacing first flush waiting background writes for their
 * paths.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/BackgroundFileWriter.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Guards g_hook only. It is held just long enough to copy or replace the hook, never while the
// hook runs.
std::mutex g_hookMutex;
FileFaultHook g_hook;

int InjectedFault(FileStep step, const std::string& path) {
    // Called outside the lock: a hook may block one writer while another thread writes.
    FileFaultHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    return hook ? hook(step, path) : 0;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a regular file";
}

// Leaves bytes empty, so a read that fails halfway hands no partial content to the caller.
FileReadResult Fail(ReadStatus status, std::string error) {
    FileReadResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

// Sole owner of one descriptor, with -1 meaning none. Copying is disabled because two owners would
// close the same number twice, and by then it could belong to another file.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Gives up ownership so that the caller can close the descriptor itself and look at the
    // result, which a destructor could not report.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string Describe(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// A name no other writer uses: the process, a counter and the clock.
std::string TemporaryName(const std::string& path) {
    // Separates names made by threads of this process even when they read the same clock value.
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    // Path "a.json", process 4242, counter 0 and 2000000019 ticks give "a.json.tmp-4242-0-5".
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(ticks % 1000000007ull);
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) {
    // Writes handed over under the old hook meet its faults, not the new one's.
    FlushAllFileWrites();
    // Locked only after the flush: write steps take this mutex in InjectedFault, so holding it
    // while waiting for them could block both sides.
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

FileReadResult ReadFile(const std::string& path, const ReadFileOptions& options) {
    FlushFileWrites(path);  // never the bytes from before a write still waiting
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. Both matter because the file type is
    // checked only after opening.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (!options.followLinks)
        flags |= O_NOFOLLOW;
    int err = InjectedFault(FileStep::Open, path);
    Fd fd(err == 0 ? ::open(path.c_str(), flags) : -1);
    if (fd.get() < 0) {
        if (err == 0)
            err = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (err == ENOENT || err == ENOTDIR)
            return Fail(ReadStatus::Missing, Describe("No file", path, err));
        // With links allowed, ELOOP instead means a chain of links that could not be resolved, and
        // is reported as Failed below.
        if (err == ELOOP && !options.followLinks)
            return Fail(ReadStatus::NotRegular, path + " is a symbolic link; not read");
        return Fail(ReadStatus::Failed, Describe("Cannot open", path, err));
    }
    // Inspects the open descriptor rather than the path, so the file checked is the file read even
    // if the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Fail(ReadStatus::Failed, Describe("Cannot read", path, errno));
    if (!S_ISREG(st.st_mode))
        return Fail(ReadStatus::NotRegular,
                    path + " is " + KindOf(st.st_mode) + ", not a regular file; not read");
    const auto limitText = [&] {
        return path + " is larger than the limit of " + std::to_string(options.maxBytes) +
               " bytes; not read";
    };
    // Tested before memory is reserved. A file of exactly maxBytes passes: with a limit of 65536,
    // 65537 bytes are refused.
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > options.maxBytes)
        return Fail(ReadStatus::TooLarge, limitText());
    FileReadResult result;
    result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    // A 40000-byte file arrives at best as 16384, 16384 and 7232 bytes, then a read of 0 ends the
    // loop.
    char buffer[16384];
    for (;;) {
        err = InjectedFault(FileStep::Read, path);
        const ssize_t n = err == 0 ? ::read(fd.get(), buffer, sizeof buffer) : -1;
        if (n < 0) {
            if (err == 0)
                err = errno;
            if (err == EINTR)
                continue;
            return Fail(ReadStatus::Failed, Describe("Cannot read", path, err));
        }
        if (n == 0)
            break;
        // The file may have grown since it was measured.
        if (result.bytes.size() + static_cast<std::size_t>(n) > options.maxBytes)
            return Fail(ReadStatus::TooLarge, limitText());
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = ReadStatus::Ok;
    return result;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    FileReadResult r = ReadFile(path);
    if (!r.ok())
        return false;
    // Reached only on success, so `out` keeps its former content after a failure.
    out = std::move(r.bytes);
    return true;
}

namespace {
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error,
                 bool durable) {
    auto fail = [&](const std::string& what, int err) {
        const std::string msg = Describe(what, path, err);
        if (error)
            *error = msg;
        Log::Error(msg);
        return false;
    };
    if (path.empty())
        return fail("Cannot write", ENOENT);
    // Created exclusively and never through a link, so neither another writer nor a planted
    // link can make this write land anywhere but in a file of its own.
    std::string tmp;
    int fdValue = -1;
    int err = 0;
    // Only EEXIST leads to another attempt, each with a fresh name; success or any other error
    // leaves the loop at once.
    for (int attempt = 0; attempt < 100 && fdValue < 0; ++attempt) {
        // The name extends the target's path, so both lie in one folder and the rename need not
        // cross file systems.
        tmp = TemporaryName(path);
        err = InjectedFault(FileStep::CreateTemporary, path);
        if (err != 0)
            break;
        fdValue = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        err = fdValue < 0 ? errno : 0;
        if (err != EEXIST)
            break;
    }
    if (fdValue < 0)
        return fail("Cannot create a temporary file for", err);
    Fd fd(fdValue);
    // The error number arrives by value, so close and unlink may change errno without spoiling the
    // message.
    auto abandon = [&](const std::string& what, int e) {
        ::close(fd.release());
        ::unlink(tmp.c_str());
        return fail(what, e);
    };
    std::size_t off = 0;
    // A write may accept less than asked: if 4096 of 10000 bytes go through, the next call offers
    // the remaining 5904. Empty input skips the loop and produces an empty file.
    while (off < bytes.size()) {
        err = InjectedFault(FileStep::Write, path);
        const ssize_t n = err == 0 ? ::write(fd.get(), bytes.data() + off, bytes.size() - off) : -1;
        if (n < 0) {
            if (err == 0)
                err = errno;
            if (err == EINTR)
                continue;
            return abandon("Cannot write", err);
        }
        off += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename does; otherwise a power loss could leave the
    // new name on incomplete content.
    if (durable) {
        err = InjectedFault(FileStep::Flush, path);
        if (err != 0 || ::fsync(fd.get()) != 0)
            return abandon("Cannot flush", err != 0 ? err : errno);
    }
    // close can still report a delayed write error, so it is checked before the old file is
    // replaced. Releasing first stops the destructor from closing again.
    if (::close(fd.release()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail("Cannot write", err);
    }
    err = InjectedFault(FileStep::Rename, path);
    if (err != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
        if (err == 0)
            err = errno;
        ::unlink(tmp.c_str());
        return fail("Cannot replace", err);
    }
    if (!durable)
        return true;
    // Make the rename itself durable.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare name such as "a.json" has no parent path, so the current folder is opened. By now the
    // target has its new content, and the outcome here does not alter the result.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    return ReplaceFile(path, bytes, error, true);
}

bool WriteCacheFile(const std::string& path, const std::string& bytes, std::string* error) {
    return ReplaceFile(path, bytes, error, false);
}

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    FlushFileWrites(from);
    FlushFileWrites(to);
    if (const int err = InjectedFault(FileStep::Rename, from); err != 0)
        return err;
    // The kernel checks for `to` and renames in one step, leaving no gap in which another process
    // could create it.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    // These values are taken as lack of support for the flag; others, such as EEXIST, are the
    // answer itself.
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
        return err;
    // File systems without the flag: a hard link cannot replace anything either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    // For a moment both names refer to the file. If the old one cannot be removed, the new one is
    // taken away again, and the first errno is saved before that second unlink can overwrite it.
    if (::unlink(from.c_str()) != 0) {
        const int unlinkErr = errno;
        ::unlink(to.c_str());
        return unlinkErr;
    }
    return 0;
}

}  // namespace Engine
