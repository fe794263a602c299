#pragma once
// True while an ad break counts down or an ad screen (consent form, interstitial, rewarded
// video) is up: everything under them waits, as the player's pointer cannot reach it.
namespace Quorvale::Ad {

bool AdOnScreen();

}  // namespace Quorvale::Ad
