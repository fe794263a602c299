#pragma once
// Writes the progress held in the data assets to "/robot.dat" in the private data folder
// and reads it back. Loads when created, saves when the application quits.
//
// A save goes to a temporary file of its own in the same folder that is flushed and then
// renamed over the old one, so a crash, a power loss or a second game writing at the same
// time never leaves half a file.
//
// Loading never loses progress:
// - a file that is not a save at all is logged, moved aside as "robot.dat.damaged" (or
//   ".damaged-2", ... up to kMaxDamagedCopies; an existing copy is never replaced) and the
//   first-start state is loaded; the next save writes a fresh file;
// - a save that is partly wrong (a record missing, of a foreign class, out of order) loads
//   every record it holds and the first-start values for the rest; it is moved aside too;
// - a file that exists but cannot be read (an input/output error, no permission, no regular
//   file), or a damaged one that cannot be moved aside, is left untouched: the game runs on
//   first-start values, says so in the log, and writes nothing over it. Each later save first
//   tries to read it again; once that succeeds the file's progress wins.
//
// Saving never loses progress either: a record whose catalogue is missing or empty in this
// run (a scene started without the level or customization catalogue) is written as the file
// had it when it was loaded, not as an empty list.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/Data/SaveFileFormat.h"

namespace Quorvale::Data {

class SaveData : public Engine::Component {
public:
    static constexpr int kMaxDamagedCopies = 1000;

    void Awake() override;
    void OnApplicationQuit() override;

    void Load();
    void Save();
    // Deletes the save file and every preference, then loads the first-start state if the
    // game is running.
    void ClearData();

    // The private data folder followed by savePath; empty when there is no usable folder.
    static std::string FullPath();
    // False while the file on disk is protected from being overwritten (see above).
    bool CanWrite() const { return !protectFile_; }

private:
    static constexpr const char* savePath = "/robot.dat";

    enum class LoadOutcome { NoFile, Loaded, Replaced, Unreadable };

    LoadOutcome LoadFile();
    void LoadDefault();
    static SaveFileFormat::Records GetISavableData();
    static bool KeepDamagedFile(const std::string& path);
    // True when `bytes` are what this component last read from or handed over for the file
    // and the file still stands as then: a save of unchanged progress writes nothing.
    bool IsOnDisk(const std::string& path, const std::string& bytes) const;

    bool protectFile_ = false;
    // The records as the file held them at the last load (null slots for those it lacked).
    SaveFileFormat::Records fileRecords_;
    std::optional<std::string> onDisk_;
};

}  // namespace Quorvale::Data
