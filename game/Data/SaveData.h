#pragma once
// Writes the progress held in the data assets to "/robot.dat" in the private data folder
// and reads it back. Loads when created, saves when the application quits.
//
// A save goes to a temporary file in the same folder that is flushed and then renamed over
// the old one, so a crash or power loss never leaves half a file. A file that cannot be read
// as a save is logged, moved aside as "robot.dat.damaged" (or ".damaged-2", ... when that
// name is taken) and the first-start state is loaded; the next save writes a fresh file.
#include <string>

#include "engine/core/Component.h"
#include "game/Data/SaveFileFormat.h"

namespace Quorvale::Data {

class SaveData : public Engine::Component {
public:
    void Awake() override;
    void OnApplicationQuit() override;

    void Load();
    void Save();
    // Deletes the save file and every preference, then loads the first-start state if the
    // game is running.
    void ClearData();

    // The private data folder followed by savePath.
    static std::string FullPath();

private:
    static constexpr const char* savePath = "/robot.dat";

    void LoadDefault();
    static SaveFileFormat::Records GetISavableData();
    static void KeepDamagedFile(const std::string& path);
};

}  // namespace Quorvale::Data
