#pragma once
// One record of the save file.

namespace Quorvale::Data {

class ISavable {
public:
    virtual ~ISavable() = default;
    // Copies the progress from the record's data asset into the record's fields.
    virtual void Save() = 0;
    // Copies the record's fields into the data asset.
    virtual void Load() = 0;
    // Puts the data asset into the state of a new player.
    virtual void LoadDefault() = 0;
    // False when the record's catalogue is missing or empty in this run (a scene started
    // without it): saving would write nothing over what the file holds.
    virtual bool HasCatalogue() const { return true; }
};

}  // namespace Quorvale::Data
