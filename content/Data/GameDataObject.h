#pragma once
// The game's data holder as the designers set it up: the upgrade catalogue, the
// customization and level catalogues, the money and the save component, on one object
// that survives scene loads.
namespace Quorvale::Data {
class GameData;
}

namespace Content {

// The running holder, or a new one (which loads the save file as it wakes).
Quorvale::Data::GameData* EnsureGameData();

}  // namespace Content
