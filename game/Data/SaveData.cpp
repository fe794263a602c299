#include "game/Data/SaveData.h"

#include <filesystem>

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
    return Engine::Paths::DataDir() + savePath;
}

SaveFileFormat::Records SaveData::GetISavableData() {
    SaveFileFormat::Records records;
    records.push_back(std::make_unique<UpgradeSaveData>());
    records.push_back(std::make_unique<CustomizationSaveData>());
    records.push_back(std::make_unique<Levels::LevelSaveData>());
    records.push_back(std::make_unique<MoneySaveData>());
    return records;
}

void SaveData::Save() {
    SaveFileFormat::Records records = GetISavableData();
    for (auto& record : records) {
        record->Save();
    }
    const std::string path = FullPath();
    Engine::Log::Info("<b>File saved at: </b>" + path);
    Engine::Serialization::WriteResult encoded = SaveFileFormat::Encode(records);
    if (!encoded.ok()) {
        Engine::Log::Error("Save file not written: " + encoded.error);
        return;
    }
    std::string error;
    const std::string bytes(encoded.bytes.begin(), encoded.bytes.end());
    if (!Engine::WriteFileAtomically(path, bytes, &error)) {
        Engine::Log::Error("Save file not written: " + error);
    }
}

void SaveData::Load() {
    const std::string path = FullPath();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        LoadDefault();
        return;
    }
    Engine::Log::Info("<b>Load File:</b> " + path);
    const std::uintmax_t size = fs::file_size(path, ec);
    const std::size_t limit = SaveFileFormat::ReaderOptions().limits.maxInputBytes;
    std::string bytes;
    SaveFileFormat::Decoded decoded;
    if (!ec && size > limit) {
        // Far larger than any save: not read into memory at all.
        decoded.error = "Save file: " + std::to_string(size) + " bytes exceeds the limit of " +
                        std::to_string(limit);
    } else if (ec || !Engine::ReadWholeFile(path, bytes)) {
        // Not a damaged file but one that cannot be read now: leave it and the assets as
        // they are, so that nothing is lost.
        Engine::Log::Error("Save file could not be read: " + path);
        return;
    } else {
        decoded = SaveFileFormat::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    if (!decoded.ok()) {
        Engine::Log::Error(decoded.error);
        KeepDamagedFile(path);
        LoadDefault();
        return;
    }
    for (auto& record : decoded.records) {
        record->Load();
    }
}

void SaveData::LoadDefault() {
    SaveFileFormat::Records records = GetISavableData();
    for (auto& record : records) {
        record->LoadDefault();
    }
}

void SaveData::ClearData() {
    std::error_code ec;
    fs::remove(FullPath(), ec);
    if (ec) {
        Engine::Log::Error("Save file could not be deleted: " + ec.message());
    }
    Engine::Preferences::DeleteAll();
    if (Engine::Runtime::HasCurrent()) {
        LoadDefault();
    }
}

void SaveData::KeepDamagedFile(const std::string& path) {
    std::error_code ec;
    std::string target = path + ".damaged";
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) {
        target = path + ".damaged-" + std::to_string(n);
    }
    if (fs::exists(target, ec)) {
        Engine::Log::Error("Damaged save file kept in place: no free name beside " + path);
        return;
    }
    fs::rename(path, target, ec);
    if (ec) {
        Engine::Log::Error("Damaged save file could not be moved aside: " + ec.message());
        return;
    }
    Engine::Log::Warning("Damaged save file kept as " + target);
}

}  // namespace Quorvale::Data
