#pragma once
// Puts the player's stored settings in force when the game starts, before any scene (the
// settings panel applies them again when it opens): the quality level under "indQual" and the
// sound state under "sndState".
namespace Quorvale::Menu::Settings {

// A stored quality index outside the runtime's levels is logged and the current level kept;
// no stored index keeps the current level. The master volume follows the stored sound state
// ("On" when none is stored).
void ApplyStoredSettings();

}  // namespace Quorvale::Menu::Settings
