/*
 * Moves the player's progress between the data assets and one save file. Saving fills fresh
 * records from the assets, encodes them and hands the bytes to a background writer; loading reads
 * and decodes the file and pushes each record into its asset. Three members link a load to later
 * saves: protectFile_ blocks writing, fileRecords_ keeps the records as read for assets absent in
 * this run, and onDisk_ holds the bytes used to detect unchanged progress.
 */
#include "game/Data/SaveData.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/BackgroundFileWriter.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Runtime.h"
#include "game/Data/CustomizationSaveData.h"
#include "game/Data/Levels/LevelSaveData.h"
#include "game/Data/MoneySaveData.h"
#include "game/Data/UpgradeSaveData.h"

namespace Quorvale::Data {

namespace fs = std::filesystem;

void SaveData::Awake() {
    Load();
}

void SaveData::OnApplicationQuit() {
    Save();
}

std::string SaveData::FullPath() {
    const std::string dir = Engine::Paths::DataDir();
    // An empty folder must stay an empty result: adding savePath to it would give "/robot.dat", a
    // file in the root of the file system.
    return dir.empty() ? std::string() : dir + savePath;
}

// The order must match the slots that SaveFileFormat::Decode fills, because Save and LoadFile pair
// this list with the file's records by index. It is also the order in which the records are
// written.
SaveFileFormat::Records SaveData::GetISavableData() {
    SaveFileFormat::Records records;
    records.push_back(std::make_unique<UpgradeSaveData>());
    records.push_back(std::make_unique<CustomizationSaveData>());
    records.push_back(std::make_unique<Levels::LevelSaveData>());
    records.push_back(std::make_unique<MoneySaveData>());
    return records;
}

void SaveData::Save() {
    if (protectFile_) {
        // The file could not be read when the game loaded it. If it reads now, its progress
        // wins over what was played on first-start values; if not, it stays as it is.
        const LoadOutcome retry = LoadFile();
        if (retry == LoadOutcome::Unreadable) {
            Engine::Log::Error("Save file not written: " + FullPath() +
                               " could not be read, and writing would replace it");
            return;
        }
        if (retry != LoadOutcome::NoFile) {
            return;
        }
    }
    SaveFileFormat::Records records = GetISavableData();
    std::vector<std::size_t> keptFromFile;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i]->HasCatalogue()) {
            records[i]->Save();
        } else if (i < fileRecords_.size() && fileRecords_[i] != nullptr) {
            // Written as loaded: an empty list here would wipe the saved progress.
            std::swap(records[i], fileRecords_[i]);
            keptFromFile.push_back(i);
        }
    }
    const std::string path = FullPath();
    if (path.empty()) {
        Engine::Log::Error("Save file not written: there is no usable data folder");
        return;
    }
    Engine::Log::Info("<b>File saved at: </b>" + path);
    Engine::Serialization::WriteResult encoded = SaveFileFormat::Encode(records);
    // Hands the borrowed records back before the error check below, so a later save can write them
    // again even when this encoding failed.
    for (std::size_t i : keptFromFile) {
        std::swap(records[i], fileRecords_[i]);
        static constexpr const char* kRecordNames[] = {"upgrade", "customization", "level",
                                                       "money"};
        Engine::Log::Info(std::string("Save file: the ") +
                          (i < std::size(kRecordNames) ? kRecordNames[i] : "unknown") +
                          " record has no catalogue in this run; kept as the file had it");
    }
    if (!encoded.ok()) {
        Engine::Log::Error("Save file not written: " + encoded.error);
        return;
    }
    std::string bytes(encoded.bytes.begin(), encoded.bytes.end());
    if (IsOnDisk(path, bytes)) {
        return;  // the file already holds exactly this progress
    }
    // Written off the frame thread; a failure is logged there and keeps the previous file.
    onDisk_ = bytes;
    Engine::WriteFileInBackground(path, std::move(bytes), "Save file not written: ");
}

bool SaveData::IsOnDisk(const std::string& path, const std::string& bytes) const {
    // The three tests cover nothing remembered, changed progress and a failed write; each makes
    // the caller write again.
    if (!onDisk_ || *onDisk_ != bytes || Engine::LastFileWriteFailed(path)) {
        return false;
    }
    // Still there as written (nobody removed or replaced it with another size since).
    std::error_code ec;
    // The content is not read back, just the size. An error, such as a missing file, counts as not
    // on disk.
    const auto size = fs::file_size(path, ec);
    return !ec && size == bytes.size();
}

void SaveData::Load() {
    LoadFile();
}

SaveData::LoadOutcome SaveData::LoadFile() {
    // Cleared first, so that the early returns below leave no records or bytes of a previous load
    // behind.
    fileRecords_.clear();
    onDisk_.reset();
    const std::string path = FullPath();
    if (path.empty()) {
        Engine::Log::Error(
            "Save file: there is no usable data folder; playing on first-start "
            "values, and progress is not saved");
        LoadDefault();
        protectFile_ = false;
        return LoadOutcome::NoFile;
    }
    Engine::ReadFileOptions options;
    // Shares the decoder's limit of 256 * 1024 = 262144 bytes, so both agree on which file is too
    // large.
    options.maxBytes = SaveFileFormat::ReaderOptions().limits.maxInputBytes;
    options.followLinks = false;
    Engine::FileReadResult read = Engine::ReadFile(path, options);
    if (read.status == Engine::ReadStatus::Missing) {
        LoadDefault();
        protectFile_ = false;
        return LoadOutcome::NoFile;
    }
    Engine::Log::Info("<b>Load File:</b> " + path);
    if (read.status == Engine::ReadStatus::Failed ||
        read.status == Engine::ReadStatus::NotRegular) {
        // Not a damaged save but one that cannot be read now: nothing may replace it.
        Engine::Log::Error("Save file could not be read: " + read.error +
                           "; playing on first-start values and leaving the file untouched");
        LoadDefault();
        protectFile_ = true;
        return LoadOutcome::Unreadable;
    }
    // A result that has just an error holds no records, so the loop further down gives every asset
    // its first-start values.
    SaveFileFormat::Decoded decoded;
    if (read.status == Engine::ReadStatus::TooLarge) {
        // Far larger than any save: not read into memory at all.
        decoded.error = "Save file: " + read.error;
    } else {
        decoded = SaveFileFormat::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()));
    }
    if (!decoded.ok()) {
        Engine::Log::Error(decoded.error);
    }
    for (const std::string& problem : decoded.problems) {
        Engine::Log::Error(problem);
    }
    if (!decoded.complete()) {
        // A damaged file is renamed aside to free the path for the next save. If that fails, the
        // flag keeps later saves from overwriting it.
        protectFile_ = !KeepDamagedFile(path);
        if (protectFile_) {
            Engine::Log::Error("Save file " + path +
                               " stays untouched; progress of this run is not saved");
        }
    } else {
        protectFile_ = false;
    }
    // Every record that reads loads; the others get their first-start values.
    SaveFileFormat::Records defaults = GetISavableData();
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        if (i < decoded.records.size() && decoded.records[i] != nullptr) {
            // Without its catalogue a record has nothing to load into; it is kept as read.
            if (decoded.records[i]->HasCatalogue()) {
                decoded.records[i]->Load();
            }
        } else {
            defaults[i]->LoadDefault();
        }
    }
    fileRecords_ = std::move(decoded.records);
    // Remembering the bytes lets a save of unchanged progress skip the write. A damaged file has
    // been moved away or is protected, so its bytes are not kept.
    if (decoded.complete() && !protectFile_) {
        onDisk_ = std::move(read.bytes);
    }
    // A damaged file that could not be moved gets the same outcome as one that could not be read,
    // so Save leaves both alone.
    if (protectFile_) {
        return LoadOutcome::Unreadable;
    }
    // Replaced means that the damaged file now lies under another name and the path is free.
    return decoded.complete() ? LoadOutcome::Loaded : LoadOutcome::Replaced;
}

void SaveData::LoadDefault() {
    SaveFileFormat::Records records = GetISavableData();
    for (auto& record : records) {
        record->LoadDefault();
    }
}

void SaveData::ClearData() {
    const std::string path = FullPath();
    std::error_code ec;
    if (!path.empty()) {
        Engine::FlushFileWrites(path);  // a pending save would bring the file back
        // Removing a file that does not exist sets no error, so clearing twice counts as success.
        fs::remove(path, ec);
        // Forgotten even when the removal failed, so the next save does not take the file for up
        // to date.
        onDisk_.reset();
    }
    if (ec) {
        Engine::Log::Error("Save file could not be deleted: " + ec.message());
    } else {
        // With the file gone there is nothing to protect, and no old record may slip into the next
        // save. After a failed deletion both members keep their state.
        protectFile_ = false;
        fileRecords_.clear();
    }
    Engine::Preferences::DeleteAll();
    if (Engine::Runtime::HasCurrent()) {
        LoadDefault();
    }
}

bool SaveData::KeepDamagedFile(const std::string& path) {
    // Tries "robot.dat.damaged", then "robot.dat.damaged-2" and so on up to
    // "robot.dat.damaged-1000", and stops at the first free name.
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const std::string target =
            n == 1 ? path + ".damaged" : path + ".damaged-" + std::to_string(n);
        const int err = Engine::RenameWithoutReplacing(path, target);
        if (err == 0) {
            Engine::Log::Warning("Damaged save file kept as " + target);
            return true;
        }
        // A taken name is the one error worth another try. Anything else ends the search with the
        // file still in place.
        if (err != EEXIST) {
            Engine::Log::Error("Damaged save file could not be moved aside: " +
                               std::string(std::strerror(err)));
            return false;
        }
    }
    Engine::Log::Error("Damaged save file kept in place: no free name beside " + path);
    return false;
}

}  // namespace Quorvale::Data
