#pragma once
// Whole-file writes taken off the frame thread.
//
// `WriteFileInBackground` hands the bytes to one worker thread and returns at once; the worker
// writes them with `WriteFileAtomically` (temporary file, fsync, rename, folder fsync), so a
// crash at any moment leaves the old file or the complete new one, never a damaged file. Only
// the latest bytes handed over for a path are written: a newer hand-off replaces one still
// waiting, and one handed over while its path is being written is written after it.
//
// Nothing is lost or read stale: `ReadFile` and `RenameWithoutReplacing` first finish what is
// pending for their paths, the runtime finishes every write when it quits and when a scene is
// swapped in, and the process finishes them at exit. Paths are compared as given: callers name
// a file the same way for writing and reading. A failed write is logged (with the caller's
// words first) and leaves the old file as it was.
#include <cstdint>
#include <string>

namespace Engine {

// `failurePrefix` opens the log line of a failed write, e.g. "Save file not written: ".
void WriteFileInBackground(const std::string& path, std::string bytes,
                           std::string failurePrefix = {});

// Writes now what is waiting for `path` (or waits for the write under way). False when the
// last write of the path failed.
bool FlushFileWrites(const std::string& path);

// Finishes every pending write. False when the last write of any path failed.
bool FlushAllFileWrites();

// Whether the last finished write of `path` failed (without waiting for pending ones).
bool LastFileWriteFailed(const std::string& path);

// Writes done by the worker so far (landed or failed), for tests and measurements.
std::uint64_t BackgroundWritesCompleted();

}  // namespace Engine
