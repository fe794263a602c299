#pragma once
// The game's data holder as the designers set it up: the upgrade catalogue, an empty
// customization catalogue (the shop fills it), the money, the level catalogue and the save
// component, on one object that survives scene loads.
namespace Quorvale::Data {
class GameData;
}

namespace Content::Levels {

// The running holder, or a new one (which loads the save file when it wakes).
Quorvale::Data::GameData* EnsureGameData();

}  // namespace Content::Levels
